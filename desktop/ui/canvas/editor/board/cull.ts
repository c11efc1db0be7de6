import type { CanvasNode } from '../../documents/types';
import { contains, grow, overlaps, visibleWorld, type Rect, type Viewport } from './viewport';

export const CULL_MARGIN = 280;
const CELL = 512;

export const nodeRect = (node: CanvasNode): Rect => ({ x: node.position.x, y: node.position.y, width: node.width, height: node.height });

/** A uniform grid over the nodes, so culling and hit tests look only at the cells in question. */
export class GridIndex {
  private readonly cells = new Map<string, CanvasNode[]>();

  constructor(nodes: readonly CanvasNode[]) {
    for (const node of nodes) {
      for (const key of this.keys(nodeRect(node))) {
        const cell = this.cells.get(key);
        if (cell) cell.push(node);
        else this.cells.set(key, [node]);
      }
    }
  }

  private *keys(rect: Rect): Generator<string> {
    const x0 = Math.floor(rect.x / CELL);
    const x1 = Math.floor((rect.x + rect.width) / CELL);
    const y0 = Math.floor(rect.y / CELL);
    const y1 = Math.floor((rect.y + rect.height) / CELL);
    for (let cx = x0; cx <= x1; cx++) for (let cy = y0; cy <= y1; cy++) yield `${cx},${cy}`;
  }

  /** Ids of the nodes overlapping `rect`. */
  query(rect: Rect): Set<string> {
    const found = new Set<string>();
    const cellCount = (Math.floor((rect.x + rect.width) / CELL) - Math.floor(rect.x / CELL) + 1) * (Math.floor((rect.y + rect.height) / CELL) - Math.floor(rect.y / CELL) + 1);
    if (cellCount > this.cells.size) {
      // a view much larger than the board: walk the cells instead of the area
      for (const cell of this.cells.values()) for (const node of cell) if (overlaps(nodeRect(node), rect)) found.add(node.id);
      return found;
    }
    for (const key of this.keys(rect)) {
      for (const node of this.cells.get(key) ?? []) if (!found.has(node.id) && overlaps(nodeRect(node), rect)) found.add(node.id);
    }
    return found;
  }
}

export interface CullWindow {
  /** Nodes overlapping this are drawn. */
  drawn: Rect;
  k: number;
}

/** The drawn window: the view plus the margin plus one view size, so small pans need no re-cull. */
export function cullWindow(view: Viewport, size: { width: number; height: number }): CullWindow {
  const world = visibleWorld(view, size);
  const extra = Math.max(world.width, world.height);
  return { drawn: grow(world, CULL_MARGIN + extra), k: view.k };
}

/** True when the view plus the margin has left the window, or the scale moved more than ×1.5. */
export function needsRecull(window: CullWindow | null, view: Viewport, size: { width: number; height: number }): boolean {
  if (!window) return true;
  const ratio = view.k / window.k;
  if (ratio > 1.5 || ratio < 1 / 1.5) return true;
  return !contains(window.drawn, grow(visibleWorld(view, size), CULL_MARGIN));
}

/** An edge's curve lies within the box of its ends and control points. */
export function edgeBounds(from: { x: number; y: number }, to: { x: number; y: number }): Rect {
  const c = Math.max(Math.abs(to.x - from.x) / 2, 50);
  const xs = [from.x, from.x + c, to.x - c, to.x];
  const ys = [from.y, to.y];
  const x = Math.min(...xs);
  const y = Math.min(...ys);
  return { x, y, width: Math.max(...xs) - x, height: Math.max(...ys) - y };
}
