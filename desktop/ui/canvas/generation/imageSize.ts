import { QUALITY_EDGE, type ImageQuality } from './imageValues';

const STEP = 16;
const MAX_EDGE = 3840;
const MAX_RATIO = 3;
const MIN_PIXELS = 655360;
const MAX_PIXELS = 8294400;

export const SIZE_TEXTS = {
  format: '图像尺寸格式不支持，请使用 auto、9:16 或 1024x1024',
  ratioPositive: '图像比例必须是正数，例如 9:16',
  ratio: '图像宽高比不能超过 3:1，请调整尺寸',
  whole: '图像尺寸必须是正整数，例如 1024x1024',
  step: '图像尺寸的宽高必须是 16 的倍数，请调整尺寸',
  edge: '图像尺寸最长边不能超过 3840px，请调整尺寸',
  pixels: '图像总像素需在 655360 到 8294400 之间，请调整尺寸',
} as const;

export interface PixelLimits {
  min_px?: number;
  max_px?: number;
}

export interface Size {
  width: number;
  height: number;
}

// a hair of tolerance so that exact products computed in floating point land on their step
const floorStep = (value: number) => Math.floor(value / STEP + 1e-9) * STEP;
const ceilStep = (value: number) => Math.ceil(value / STEP - 1e-9) * STEP;
const roundStep = (value: number) => Math.round(value / STEP) * STEP;
const clampEdge = (value: number) => Math.min(MAX_EDGE, Math.max(STEP, value));

export const sizeText = ({ width, height }: Size): string => `${width}x${height}`;

export function validateSize({ width, height }: Size): Size {
  if (!Number.isInteger(width) || !Number.isInteger(height) || width <= 0 || height <= 0) throw new Error(SIZE_TEXTS.whole);
  if (width % STEP || height % STEP) throw new Error(SIZE_TEXTS.step);
  if (Math.max(width, height) > MAX_EDGE) throw new Error(SIZE_TEXTS.edge);
  if (Math.max(width, height) / Math.min(width, height) > MAX_RATIO) throw new Error(SIZE_TEXTS.ratio);
  const pixels = width * height;
  if (pixels < MIN_PIXELS || pixels > MAX_PIXELS) throw new Error(SIZE_TEXTS.pixels);
  return { width, height };
}

/** "a:b" read as two positive numbers within the ratio limit. */
export function parseRatio(text: string): { a: number; b: number } {
  const parts = text.split(':');
  if (parts.length !== 2) throw new Error(SIZE_TEXTS.format);
  const [a, b] = parts.map((part) => Number(part.trim()));
  if (!(a > 0) || !(b > 0)) throw new Error(SIZE_TEXTS.ratioPositive);
  if (Math.max(a, b) / Math.min(a, b) > MAX_RATIO) throw new Error(SIZE_TEXTS.ratio);
  return { a, b };
}

function sizeFromRatio(text: string, quality?: ImageQuality): Size {
  const { a, b } = parseRatio(text);
  const ratio = Math.max(a, b) / Math.min(a, b);
  let long: number;
  let short: number;
  if (quality) {
    const edge = QUALITY_EDGE[quality];
    long = floorStep(Math.sqrt(edge * edge * ratio));
    short = roundStep(long / ratio);
  } else {
    short = 1024;
    long = roundStep(1024 * ratio);
  }
  return validateSize(a >= b ? { width: long, height: short } : { width: short, height: long });
}

function sizeFromText(text: string, quality?: ImageQuality): Size | undefined {
  if (text === '' || text.toLowerCase() === 'auto') return undefined;
  const dimensions = /^(\d+)\s*[xX×]\s*(\d+)$/.exec(text);
  if (dimensions) return validateSize({ width: Number(dimensions[1]), height: Number(dimensions[2]) });
  if (text.includes(':')) return sizeFromRatio(text, quality);
  throw new Error(SIZE_TEXTS.format);
}

function scaled(size: Size, factor: number, round: (value: number) => number): Size {
  return { width: clampEdge(round(size.width * factor)), height: clampEdge(round(size.height * factor)) };
}

function applyLimits(size: Size | undefined, limits: PixelLimits): Size | undefined {
  let result = size;
  const { min_px: min, max_px: max } = limits;
  if (min && min > 0) {
    if (!result) {
      const edge = clampEdge(ceilStep(Math.sqrt(min)));
      result = { width: edge, height: edge };
    } else if (result.width * result.height < min) {
      result = scaled(result, Math.sqrt(min / (result.width * result.height)), ceilStep);
    }
  }
  if (max && max > 0 && result && result.width * result.height > max) {
    result = scaled(result, Math.sqrt(max / (result.width * result.height)), floorStep);
  }
  return result;
}

/** The size to send for a configured size and quality, or undefined when none is sent. */
export function normalizeImageSize(size: unknown, quality?: ImageQuality, limits: PixelLimits = {}): string | undefined {
  const result = applyLimits(sizeFromText(String(size ?? '').trim(), quality), limits);
  return result ? sizeText(result) : undefined;
}
