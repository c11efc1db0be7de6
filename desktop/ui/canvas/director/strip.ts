import type { CanvasNode } from '../documents/types';
import { SHOT_SPACING } from './shotNodes';

export const STRIP = { minScale: 0.55, maxScale: 1.15, cardWidth: 200, cardHeight: 220, gap: 16, endPad: 20, above: 34, below: 14, bottom: 96, dragStart: 4 };

/** The strip's scale follows the canvas scale within its limits. */
export const stripScale = (canvasScale: number): number => Math.min(STRIP.maxScale, Math.max(STRIP.minScale, canvasScale));

export const cardSize = (scale: number) => ({ width: Math.round(STRIP.cardWidth * scale), height: Math.round(STRIP.cardHeight * scale) });

/** How far the strip's top edge sits above the board's bottom at this canvas scale. */
export const stripTopFromBottom = (canvasScale: number): number =>
  STRIP.bottom + STRIP.above + cardSize(stripScale(canvasScale)).height + STRIP.below;

/** The index a dragged card lands on: nearest whole step, kept within the list. */
export function droppedIndex(from: number, dx: number, scale: number, count: number): number {
  const step = cardSize(scale).width + STRIP.gap;
  return Math.min(count - 1, Math.max(0, Math.round(from + dx / step)));
}

/** Moves one shot in the ordered list and re-lays every shot at x = index × 320, keeping y. */
export function reorderedPositions(ordered: readonly CanvasNode[], from: number, to: number): Map<string, { x: number; y: number }> {
  const list = [...ordered];
  const [moved] = list.splice(from, 1);
  list.splice(to, 0, moved);
  return new Map(list.map((s, i) => [s.id, { x: i * SHOT_SPACING, y: s.position.y }]));
}

/** From a board node's handle to the top centre of a shot's card: leaves sideways, arrives from above. */
export function cardLinkPath(from: { x: number; y: number }, to: { x: number; y: number }, nodeIsSource: boolean): string {
  const bend = Math.max(Math.abs(to.y - from.y) / 2, 50);
  const side = nodeIsSource ? bend : -bend;
  return `M ${from.x} ${from.y} C ${from.x + side} ${from.y}, ${to.x} ${to.y - bend}, ${to.x} ${to.y}`;
}
