// The avatar cropper's geometry: a 260 px square viewport over an image scaled by its longer side.

export const VIEWPORT = 260;
export const OUTPUT = 128;

export interface Size {
  width: number;
  height: number;
}

/** The drawn size of the image: its longer side is the viewport times the zoom. */
export function drawnSize(image: Size, zoom: number): Size {
  const scale = (VIEWPORT * zoom) / Math.max(image.width, image.height, 1);
  return { width: image.width * scale, height: image.height * scale };
}

/** An offset from the centred position, kept within half the excess on each axis. */
export function clampOffset(offset: { x: number; y: number }, image: Size, zoom: number): { x: number; y: number } {
  const drawn = drawnSize(image, zoom);
  const limitX = Math.max(0, (drawn.width - VIEWPORT) / 2);
  const limitY = Math.max(0, (drawn.height - VIEWPORT) / 2);
  const clamp = (value: number, limit: number) => Math.min(limit, Math.max(-limit, value)) || 0;
  return { x: clamp(offset.x, limitX), y: clamp(offset.y, limitY) };
}

/** Where the image lands on the output canvas: the viewport mapped onto 128 × 128. */
export function outputRect(image: Size, zoom: number, offset: { x: number; y: number }): { x: number; y: number; width: number; height: number } {
  const drawn = drawnSize(image, zoom);
  const ratio = OUTPUT / VIEWPORT;
  const left = (VIEWPORT - drawn.width) / 2 + offset.x;
  const top = (VIEWPORT - drawn.height) / 2 + offset.y;
  return { x: left * ratio, y: top * ratio, width: drawn.width * ratio, height: drawn.height * ratio };
}
