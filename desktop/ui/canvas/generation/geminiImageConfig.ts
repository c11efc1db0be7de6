import type { ImageQuality } from './imageValues';
import { parseRatio } from './imageSize';

export const GEMINI_RATIOS = ['1:1', '1:4', '1:8', '2:3', '3:2', '3:4', '4:1', '4:3', '4:5', '5:4', '8:1', '9:16', '16:9', '21:9'];

const ratioValue = (text: string) => {
  const [a, b] = text.split(':').map(Number);
  return a / b;
};

/**
 * The nearest supported ratio to the configured size. The 3:1 check runs before the snap, as the
 * requests always did, so the wider supported ratios are never chosen.
 */
export function geminiAspectRatio(size: unknown): string | undefined {
  const text = String(size ?? '').trim();
  if (text === '' || text.toLowerCase() === 'auto') return undefined;
  const { a, b } = parseRatio(text.replace(/^(\d+)\s*[xX×]\s*(\d+)$/, '$1:$2'));
  const wanted = a / b;
  let best = GEMINI_RATIOS[0];
  for (const candidate of GEMINI_RATIOS) {
    if (Math.abs(ratioValue(candidate) - wanted) < Math.abs(ratioValue(best) - wanted)) best = candidate;
  }
  return best;
}

const QUALITY_SIZE: Record<ImageQuality, string> = { low: '1K', medium: '2K', high: '4K', standard: '1K', hd: '2K' };

export const geminiSupportsImageSize = (model: string): boolean =>
  ['gemini-3', '3.1', '3-pro'].some((marker) => model.toLowerCase().includes(marker));

export function geminiImageSize(model: string, quality: ImageQuality | undefined, size: unknown): string | undefined {
  if (!geminiSupportsImageSize(model)) return undefined;
  if (quality) return QUALITY_SIZE[quality];
  const dimensions = /^(\d+)\s*[xX×]\s*(\d+)$/.exec(String(size ?? '').trim());
  if (!dimensions) return undefined;
  const long = Math.max(Number(dimensions[1]), Number(dimensions[2]));
  if (long <= 768) return '512';
  if (long <= 1536) return '1K';
  if (long <= 3072) return '2K';
  return '4K';
}
