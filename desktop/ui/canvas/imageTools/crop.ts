// Crop rectangle maths. The rectangle is kept in fractions of the picture (0…1); ratios are
// pixel ratios (width ÷ height) and are converted to fractions with the picture's size.

export interface CropRect {
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface PictureSize {
  width: number;
  height: number;
}

export const DEFAULT_CROP: CropRect = { x: 0.12, y: 0.12, width: 0.76, height: 0.76 };
export const MIN_CROP_SIDE = 0.06;

export type CropRatioMode = 'free' | 'fixed' | 'original' | '1:1' | '4:3' | '16:9' | '9:16';

export const CROP_RATIO_MODES: readonly { mode: CropRatioMode; label: string }[] = [
  { mode: 'free', label: '自由' },
  { mode: 'fixed', label: '固定' },
  { mode: 'original', label: '原图' },
  { mode: '1:1', label: '1:1' },
  { mode: '4:3', label: '4:3' },
  { mode: '16:9', label: '16:9' },
  { mode: '9:16', label: '9:16' },
];

export type CropHandle = 'n' | 's' | 'e' | 'w' | 'ne' | 'nw' | 'se' | 'sw';

const clamp = (value: number, low: number, high: number): number => Math.min(high, Math.max(low, value));

/** The pixel ratio a mode locks to, or null when the rectangle is free. */
export function pixelRatioFor(mode: CropRatioMode, rect: CropRect, picture: PictureSize): number | null {
  if (mode === 'free') return null;
  if (mode === 'fixed') return (rect.width * picture.width) / (rect.height * picture.height);
  if (mode === 'original') return picture.width / picture.height;
  const [w, h] = mode.split(':').map(Number);
  return w / h;
}

/** A pixel ratio expressed as width ÷ height in picture fractions. */
const fractionRatio = (pixelRatio: number, picture: PictureSize): number => (pixelRatio * picture.height) / picture.width;

export function moveCrop(rect: CropRect, dx: number, dy: number): CropRect {
  return { ...rect, x: clamp(rect.x + dx, 0, 1 - rect.width), y: clamp(rect.y + dy, 0, 1 - rect.height) };
}

/** Resizes from a handle by a pointer movement (in fractions), with or without a locked pixel ratio. */
export function resizeCrop(start: CropRect, handle: CropHandle, dx: number, dy: number, pixelRatio: number | null, picture: PictureSize): CropRect {
  return pixelRatio === null ? resizeFree(start, handle, dx, dy) : resizeLocked(start, handle, dx, dy, fractionRatio(pixelRatio, picture));
}

function resizeFree(start: CropRect, handle: CropHandle, dx: number, dy: number): CropRect {
  let left = start.x;
  let top = start.y;
  let right = start.x + start.width;
  let bottom = start.y + start.height;
  if (handle.includes('w')) left = clamp(left + dx, Math.max(0, right - 1), right - MIN_CROP_SIDE);
  if (handle.includes('e')) right = clamp(right + dx, left + MIN_CROP_SIDE, Math.min(1, left + 1));
  if (handle.includes('n')) top = clamp(top + dy, Math.max(0, bottom - 1), bottom - MIN_CROP_SIDE);
  if (handle.includes('s')) bottom = clamp(bottom + dy, top + MIN_CROP_SIDE, Math.min(1, top + 1));
  return { x: left, y: top, width: right - left, height: bottom - top };
}

function resizeLocked(start: CropRect, handle: CropHandle, dx: number, dy: number, ratio: number): CropRect {
  const west = handle.includes('w');
  const north = handle.includes('n');
  const horizontal = handle.includes('e') || west;
  const vertical = handle.includes('n') || handle.includes('s');
  const widthDrives = horizontal && (!vertical || Math.abs(dx) >= Math.abs(dy));
  let width: number;
  let height: number;
  if (widthDrives) {
    width = Math.max(0, start.width + (west ? -dx : dx));
    height = width / ratio;
  } else {
    height = Math.max(0, start.height + (north ? -dy : dy));
    width = height * ratio;
  }
  // West and north drags keep the opposite side in place.
  const right = start.x + start.width;
  const bottom = start.y + start.height;
  const roomWidth = west ? right : 1 - start.x;
  const roomHeight = north ? bottom : 1 - start.y;
  ({ width, height } = fitSize(width, height, roomWidth, roomHeight, ratio));
  return { x: west ? right - width : start.x, y: north ? bottom - height : start.y, width, height };
}

/** Scales down into the room, up to the smallest side, then trims to the ratio and the room. */
function fitSize(width: number, height: number, roomWidth: number, roomHeight: number, ratio: number): { width: number; height: number } {
  if (width <= 0 || height <= 0) {
    width = ratio >= 1 ? MIN_CROP_SIDE * ratio : MIN_CROP_SIDE;
    height = width / ratio;
  }
  const down = Math.min(1, roomWidth / width, roomHeight / height);
  width *= down;
  height *= down;
  const up = Math.max(1, MIN_CROP_SIDE / Math.min(width, height));
  width = Math.min(width * up, roomWidth);
  height = Math.min(height * up, roomHeight);
  return { width: Math.min(width, height * ratio), height: Math.min(height, width / ratio) };
}

/** The largest rectangle of the ratio inside the current one, around its centre. */
export function refitCrop(rect: CropRect, pixelRatio: number, picture: PictureSize): CropRect {
  const ratio = fractionRatio(pixelRatio, picture);
  const width = Math.min(rect.width, rect.height * ratio, 1, ratio);
  const height = width / ratio;
  const centreX = rect.x + rect.width / 2;
  const centreY = rect.y + rect.height / 2;
  return { x: clamp(centreX - width / 2, 0, 1 - width), y: clamp(centreY - height / 2, 0, 1 - height), width, height };
}

/** The pixel region cut by a crop; without a rectangle, the centred square of the shorter side. */
export function cropRegion(rect: CropRect | null, picture: PictureSize): CropRect {
  if (!rect) {
    const side = Math.min(picture.width, picture.height);
    return { x: Math.floor((picture.width - side) / 2), y: Math.floor((picture.height - side) / 2), width: side, height: side };
  }
  const x = Math.floor(rect.x * picture.width);
  const y = Math.floor(rect.y * picture.height);
  return {
    x,
    y,
    width: Math.max(1, Math.min(Math.ceil(rect.width * picture.width), picture.width - x)),
    height: Math.max(1, Math.min(Math.ceil(rect.height * picture.height), picture.height - y)),
  };
}

const gcd = (a: number, b: number): number => (b === 0 ? a : gcd(b, a % b));

export function reducedRatio(width: number, height: number): string | null {
  if (!(width > 0 && height > 0) || !Number.isInteger(width) || !Number.isInteger(height)) return null;
  const divisor = gcd(width, height);
  return `${width / divisor}:${height / divisor}`;
}

/** The dialog's info line parts. */
export function cropInfo(rect: CropRect, picture: PictureSize | null): { size: string; ratio: string; original: string } {
  if (!picture || !(picture.width > 0 && picture.height > 0)) return { size: '裁剪尺寸 未知', ratio: '比例 未知', original: '原图 未知' };
  const region = cropRegion(rect, picture);
  return {
    size: `裁剪尺寸 ${region.width} x ${region.height}`,
    ratio: `比例 ${reducedRatio(region.width, region.height) ?? '未知'}`,
    original: `原图 ${picture.width} x ${picture.height}`,
  };
}

/** The "Cropped Image" node's box: at most the source's width, at least 220, with the cut ratio. */
export function croppedNodeSize(sourceWidth: number, cut: PictureSize): PictureSize {
  const width = Math.min(sourceWidth, Math.max(220, cut.width));
  return { width, height: (width * cut.height) / cut.width };
}
