// Upscale targets, output size and the drawing passes of each algorithm.

export const MAX_LONG_EDGE = 4096;

export const UPSCALE_TARGETS: readonly { value: number; label: string }[] = [
  { value: 1024, label: '1K' },
  { value: 2048, label: '2K' },
  { value: 4096, label: '4K' },
];

export type UpscaleAlgorithm = 'high' | 'bilinear' | 'nearest';

export const UPSCALE_ALGORITHMS: readonly { value: UpscaleAlgorithm; label: string; hint: string }[] = [
  { value: 'high', label: '高清插值', hint: '适合照片和细节图' },
  { value: 'bilinear', label: '双线性', hint: '平滑、速度快' },
  { value: 'nearest', label: '最近邻', hint: '适合像素风格' },
];

export const longEdge = (size: { width: number; height: number }): number => Math.max(size.width, size.height);

/** The first target above the long edge, else 4K. */
export const initialTarget = (edge: number): number => UPSCALE_TARGETS.find((t) => t.value > edge)?.value ?? MAX_LONG_EDGE;

export const targetDisabled = (target: number, edge: number): boolean => target <= edge;

export const canUpscale = (edge: number, target: number): boolean => edge < target && target <= MAX_LONG_EDGE;

export function upscaleOutput(size: { width: number; height: number }, target: number): { width: number; height: number } {
  const scale = Math.min(MAX_LONG_EDGE, target) / longEdge(size);
  return { width: Math.max(1, Math.round(size.width * scale)), height: Math.max(1, Math.round(size.height * scale)) };
}

export function upscaleNote(edge: number): string | null {
  if (edge >= MAX_LONG_EDGE) return '图片已达到 4K，无需放大';
  if (!UPSCALE_TARGETS.some((t) => t.value > edge)) return '图片已达到当前目标像素，无需放大';
  return null;
}

export interface DrawPass {
  width: number;
  height: number;
  smoothing: 'high' | 'medium' | 'off';
}

/** The passes that draw the output: "high" doubles while both doubled sides stay below the output. */
export function drawPasses(algorithm: UpscaleAlgorithm, source: { width: number; height: number }, output: { width: number; height: number }): DrawPass[] {
  if (algorithm === 'nearest') return [{ ...output, smoothing: 'off' }];
  if (algorithm === 'bilinear') return [{ ...output, smoothing: 'medium' }];
  const passes: DrawPass[] = [];
  let { width, height } = source;
  while (width * 2 < output.width && height * 2 < output.height) {
    width *= 2;
    height *= 2;
    passes.push({ width, height, smoothing: 'high' });
  }
  return [...passes, { ...output, smoothing: 'high' }];
}
