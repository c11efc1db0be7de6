// Pieces of the device run's steps: aspect ratio, model name, inputs, params.

export const STEP_RATIOS = ['16:9', '9:16', '1:1', '4:3', '3:4', '3:2', '2:3', '21:9'] as const;

/** "W:H" passes unchanged; "WxH" becomes the nearest listed ratio (earlier wins ties); anything else none. */
export function aspectRatioOf(size: unknown): string | undefined {
  if (typeof size !== 'string') return undefined;
  const trimmed = size.trim();
  if (/^\d+(\.\d+)?:\d+(\.\d+)?$/.test(trimmed)) return trimmed;
  const match = /^(\d+(?:\.\d+)?)\s*[xX×*]\s*(\d+(?:\.\d+)?)$/.exec(trimmed);
  if (!match) return undefined;
  const [width, height] = [Number(match[1]), Number(match[2])];
  if (!(width > 0 && height > 0)) return undefined;
  let best: string = STEP_RATIOS[0];
  let bestGap = Infinity;
  for (const ratio of STEP_RATIOS) {
    const [w, h] = ratio.split(':').map(Number);
    const gap = Math.abs(width / height - w / h);
    if (gap < bestGap) {
      best = ratio;
      bestGap = gap;
    }
  }
  return best;
}

/** The model name the device knows: the part after the last "::". */
export const stepModel = (model: string): string => (model.includes('::') ? model.slice(model.lastIndexOf('::') + 2) : model);

export type StepInput = { step: string; index: 0 } | { file: string };

export interface GenerateParamsSource {
  mode: string;
  seconds?: unknown;
  scene?: unknown;
  size?: unknown;
}

/** Params text of a generate step: videos carry seconds (default "6"), the scene unless "auto" and the ratio. */
export function generateParams(source: GenerateParamsSource): string {
  if (source.mode !== 'video') return '{}';
  const seconds = source.seconds === undefined || source.seconds === null || String(source.seconds).trim() === '' ? '6' : String(source.seconds);
  const scene = typeof source.scene === 'string' && source.scene && source.scene !== 'auto' ? source.scene : undefined;
  return JSON.stringify({ seconds, mode: scene, aspect_ratio: aspectRatioOf(source.size) });
}
