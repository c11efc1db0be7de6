import type { CanvasNode } from '../../documents/types';
import type { Rect } from './viewport';

export const MINIMAP_WIDTH = 240;
export const MINIMAP_HEIGHT = 160;
const PAD = 500;

/** The nodes' bounding box grown by 500 (−500…500 when empty). */
export function minimapWorld(nodes: readonly CanvasNode[]): Rect {
  if (nodes.length === 0) return { x: -PAD, y: -PAD, width: 2 * PAD, height: 2 * PAD };
  let left = Infinity;
  let top = Infinity;
  let right = -Infinity;
  let bottom = -Infinity;
  for (const n of nodes) {
    left = Math.min(left, n.position.x);
    top = Math.min(top, n.position.y);
    right = Math.max(right, n.position.x + n.width);
    bottom = Math.max(bottom, n.position.y + n.height);
  }
  return { x: left - PAD, y: top - PAD, width: right - left + 2 * PAD, height: bottom - top + 2 * PAD };
}

/** Scale and offset that fit the world box into the minimap, centred. */
export function minimapTransform(world: Rect): { scale: number; x: number; y: number } {
  const scale = Math.min(MINIMAP_WIDTH / world.width, MINIMAP_HEIGHT / world.height);
  return { scale, x: (MINIMAP_WIDTH - world.width * scale) / 2 - world.x * scale, y: (MINIMAP_HEIGHT - world.height * scale) / 2 - world.y * scale };
}
