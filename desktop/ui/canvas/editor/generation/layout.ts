import { nodeTypeDefinition } from '../../documents/nodeTypes';
import type { CanvasNode } from '../../documents/types';
import type { Point } from '../board/viewport';

/** A new root sits right of its source: default width 340 plus 96. */
export const NEW_ROOT_OFFSET = 436;
const PLACEHOLDER_GAP = 96;
const PLACEHOLDER_SPACING = 24;

/** Batch child i: two columns right of the root. */
export const batchChildPosition = (root: CanvasNode, i: number, size: { width: number; height: number }): Point => ({
  x: root.position.x + root.width + 120 + (i % 2) * (size.width + 36),
  y: root.position.y + Math.floor(i / 2) * (size.height + 36),
});

/** Text output i of n, centred on the source's y. */
export const textOutputPosition = (source: CanvasNode, i: number, n: number): Point => ({
  x: source.position.x + NEW_ROOT_OFFSET,
  y: source.position.y + (i - (n - 1) / 2) * 276,
});

/** Slot i of a stack of n placeholders of a type, centred on the config node's vertical centre. */
export function placeholderSlot(config: CanvasNode, type: string, i: number, n: number): Point {
  const { height } = nodeTypeDefinition(type);
  const stack = n * height + (n - 1) * PLACEHOLDER_SPACING;
  const top = config.position.y + config.height / 2 - stack / 2;
  return { x: config.position.x + config.width + PLACEHOLDER_GAP, y: top + i * (height + PLACEHOLDER_SPACING) };
}
