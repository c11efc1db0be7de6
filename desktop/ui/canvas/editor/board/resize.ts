import type { Rect } from './viewport';

export const MIN_WIDTH = 220;
export const MIN_HEIGHT = 160;
export type Corner = 'nw' | 'ne' | 'sw' | 'se';

/**
 * The box after dragging a corner by (dx, dy) world units; the opposite corner stays put.
 * With a ratio, the side that moved more (relative to its length) decides and the other follows.
 */
export function resizeBox(start: Rect, corner: Corner, dx: number, dy: number, ratio: number | null): Rect {
  const west = corner === 'nw' || corner === 'sw';
  const north = corner === 'nw' || corner === 'ne';
  let width = Math.max(MIN_WIDTH, start.width + (west ? -dx : dx));
  let height = Math.max(MIN_HEIGHT, start.height + (north ? -dy : dy));
  if (ratio && ratio > 0) {
    const widthLed = Math.abs(width / start.width - 1) >= Math.abs(height / start.height - 1);
    if (widthLed) height = width / ratio;
    else width = height * ratio;
    if (height < MIN_HEIGHT) [height, width] = [MIN_HEIGHT, MIN_HEIGHT * ratio];
    if (width < MIN_WIDTH) [width, height] = [MIN_WIDTH, MIN_WIDTH / ratio];
  }
  const x = west ? start.x + start.width - width : start.x;
  const y = north ? start.y + start.height - height : start.y;
  return { x, y, width, height };
}

/** Locking an image's ratio again: height from width, vertical centre kept. */
export function relockRatio(box: Rect, naturalRatio: number): Rect {
  const height = box.width / naturalRatio;
  return { ...box, y: box.y + box.height / 2 - height / 2, height };
}
