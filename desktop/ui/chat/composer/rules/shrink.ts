// How a pasted or picked image is shown in the turn: small ones keep their own data URL, others
// are redrawn with the longer side at 1600 px as JPEG.
export const SHRINK_LONG_SIDE = 1600;
export const KEEP_OWN_MAX_BYTES = 1024 * 1024;
export const JPEG_QUALITY = 0.82;

export type ShrinkPlan = { keepOwn: true } | { keepOwn: false; width: number; height: number };

export function shrinkPlan(width: number, height: number, bytes: number): ShrinkPlan {
  const scale = Math.min(1, SHRINK_LONG_SIDE / Math.max(width, height, 1));
  if (scale === 1 && bytes <= KEEP_OWN_MAX_BYTES) return { keepOwn: true };
  return { keepOwn: false, width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

/** JPEG has no transparency: the canvas is filled white before the image is drawn on it. */
export function drawForJpeg(context: Pick<CanvasRenderingContext2D, 'fillStyle' | 'fillRect' | 'drawImage'>, image: CanvasImageSource, width: number, height: number): void {
  context.fillStyle = '#ffffff';
  context.fillRect(0, 0, width, height);
  context.drawImage(image, 0, 0, width, height);
}
