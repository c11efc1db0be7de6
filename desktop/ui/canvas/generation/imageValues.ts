/** Values shared by every image request: count, quality, background, seed. */
export const MAX_IMAGES_PER_REQUEST = 15;
export const MAX_SEED = 2147483647;

export type ImageQuality = 'low' | 'medium' | 'high' | 'standard' | 'hd';

export const QUALITY_EDGE: Record<ImageQuality, number> = { low: 1024, medium: 2048, high: 2880, standard: 1024, hd: 2048 };
const QUALITY_ALIASES: Record<string, ImageQuality> = { '1k': 'low', '2k': 'medium', '4k': 'high' };

export function imageCount(value: unknown): number {
  const count = Math.floor(Math.abs(Number(value)));
  if (!count) return 1;
  return Math.min(count, MAX_IMAGES_PER_REQUEST);
}

export function imageQuality(value: unknown): ImageQuality | undefined {
  const text = String(value ?? '').trim().toLowerCase();
  const quality = QUALITY_ALIASES[text] ?? text;
  return quality in QUALITY_EDGE ? (quality as ImageQuality) : undefined;
}

export function imageBackground(value: unknown): 'transparent' | undefined {
  return String(value ?? '').trim().toLowerCase() === 'transparent' ? 'transparent' : undefined;
}

export function imageSeed(seed: unknown, locked: unknown): number | undefined {
  if (!locked || seed === '' || seed === null || seed === undefined) return undefined;
  const value = Number(seed);
  return Number.isInteger(value) && value >= 0 && value <= MAX_SEED ? value : undefined;
}
