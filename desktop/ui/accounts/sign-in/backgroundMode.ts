// When the sign-in background animates, and the self-measure that stops it on slow machines.

export const STATIC_FLAG_KEY = 'login-background-static';

export interface MachineHints {
  hasWebGL2: boolean;
  prefersReducedMotion: boolean;
  hardwareConcurrency?: number;
  /** GB, where the browser tells it. */
  deviceMemory?: number;
  staticFlag: string | null;
}

export function shouldStayStatic(hints: MachineHints): boolean {
  return (
    !hints.hasWebGL2 ||
    hints.prefersReducedMotion ||
    (hints.hardwareConcurrency !== undefined && hints.hardwareConcurrency <= 2) ||
    (hints.deviceMemory !== undefined && hints.deviceMemory <= 2) ||
    hints.staticFlag === '1'
  );
}

const MEASURE_SPAN_MS = 1500;
const COUNTED_GAP_MS = 100;
const SLOW_FRAME_MS = 25;
const MIN_FPS = 45;
const MAX_SLOW_SHARE = 0.3;

export type FrameVerdict = 'measuring' | 'fast' | 'slow';

/**
 * Counts frame gaps under 100 ms (longer ones are pauses, not slowness). Once 1500 ms are counted
 * the verdict is slow under 45 frames per second or with more than 30 % of frames over 25 ms.
 */
export class FrameMeter {
  private spanMs = 0;
  private frames = 0;
  private slowFrames = 0;
  private verdict: FrameVerdict = 'measuring';

  addGap(gapMs: number): FrameVerdict {
    if (this.verdict !== 'measuring' || gapMs >= COUNTED_GAP_MS || gapMs < 0) return this.verdict;
    this.spanMs += gapMs;
    this.frames += 1;
    if (gapMs > SLOW_FRAME_MS) this.slowFrames += 1;
    if (this.spanMs >= MEASURE_SPAN_MS) {
      const fps = (this.frames * 1000) / this.spanMs;
      this.verdict = fps < MIN_FPS || this.slowFrames / this.frames > MAX_SLOW_SHARE ? 'slow' : 'fast';
    }
    return this.verdict;
  }
}

function readFlag(): string | null {
  try {
    return sessionStorage.getItem(STATIC_FLAG_KEY);
  } catch {
    return null;
  }
}

export function setStaticFlag(): void {
  try {
    sessionStorage.setItem(STATIC_FLAG_KEY, '1');
  } catch {
    // a failed write only means the next page measures again
  }
}

function hasWebGL2(): boolean {
  try {
    return !!document.createElement('canvas').getContext('webgl2');
  } catch {
    return false;
  }
}

/** The page's own hints; WebGL2 is probed last, only when nothing else already decides. */
export function pageWantsStatic(): boolean {
  const nav = navigator as Navigator & { deviceMemory?: number };
  const cheapHints: MachineHints = {
    hasWebGL2: true,
    prefersReducedMotion: window.matchMedia?.('(prefers-reduced-motion: reduce)').matches ?? false,
    hardwareConcurrency: nav.hardwareConcurrency || undefined,
    deviceMemory: nav.deviceMemory,
    staticFlag: readFlag(),
  };
  return shouldStayStatic(cheapHints) || !hasWebGL2();
}
