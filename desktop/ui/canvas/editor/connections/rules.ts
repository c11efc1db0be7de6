import type { CanvasConnection, CanvasNode } from '../../documents/types';
import { containsPoint, grow, type Point } from '../board/viewport';
import { nodeRect } from '../board/cull';

export type HandleType = 'source' | 'target';
export interface Direction {
  from: string;
  to: string;
}

export const REJECTED_PAIR = '这两个节点之间不能连接';
export const REJECTED_CONFIG_PAIR = '配置节点之间不能连接';

const DIRECTOR_TYPES = new Set(['character', 'scene', 'prop']);
const memberOf = (node: CanvasNode, group: CanvasNode) => node.metadata.groupId === group.id;

/** The first matching rule decides; `a` is where the drag began. */
export function connectionFor(a: CanvasNode | undefined, b: CanvasNode | undefined, startHandle: HandleType): Direction | null {
  if (!a || !b || a.id === b.id) return null;
  const link = (from: CanvasNode, to: CanvasNode): Direction => ({ from: from.id, to: to.id });
  if (a.type === 'group' && b.type === 'group') return null;
  if (a.type === 'group') return memberOf(b, a) ? null : link(a, b);
  if (b.type === 'group') return memberOf(a, b) ? null : link(b, a);
  if (DIRECTOR_TYPES.has(a.type) && b.type === 'shot') return link(a, b);
  if (DIRECTOR_TYPES.has(b.type) && a.type === 'shot') return link(b, a);
  if (a.type === 'config' && b.type === 'config') return null;
  if (b.type === 'config') return link(a, b);
  if (a.type === 'config' && startHandle === 'target') return link(b, a);
  return link(a, b);
}

export const hasConnection = (connections: readonly CanvasConnection[], d: Direction): boolean =>
  connections.some((c) => c.fromNodeId === d.from && c.toNodeId === d.to);

/** Left middle for "target", right middle for "source". */
export const handlePoint = (node: CanvasNode, handle: HandleType): Point => ({
  x: handle === 'source' ? node.position.x + node.width : node.position.x,
  y: node.position.y + node.height / 2,
});

export type DropOutcome = { kind: 'node'; id: string; direction: Direction } | { kind: 'cancel' } | { kind: 'empty' };

/**
 * Ranks the nodes under a connection drop: 0 inside, 1 within 40/k of the matching handle,
 * 2 within 32/k around; the lowest rank wins and ties go to the topmost (`candidates` is
 * bottom-to-top). A drop near only unconnectable nodes cancels.
 */
export function dropTarget(
  candidates: readonly CanvasNode[],
  start: CanvasNode,
  startHandle: HandleType,
  pointer: Point,
  k: number,
): DropOutcome {
  const matching: HandleType = startHandle === 'source' ? 'target' : 'source';
  let best: { rank: number; node: CanvasNode; direction: Direction } | null = null;
  let near = false;
  for (let i = candidates.length - 1; i >= 0; i--) {
    const node = candidates[i];
    if (node.id === start.id) continue;
    const rank = rankOf(node, matching, pointer, k);
    if (rank === null) continue;
    near = true;
    const direction = connectionFor(start, node, startHandle);
    if (!direction) continue;
    if (!best || rank < best.rank) best = { rank, node, direction };
  }
  if (best) return { kind: 'node', id: best.node.id, direction: best.direction };
  return near ? { kind: 'cancel' } : { kind: 'empty' };
}

function rankOf(node: CanvasNode, handle: HandleType, pointer: Point, k: number): number | null {
  const rect = nodeRect(node);
  if (containsPoint(rect, pointer)) return 0;
  const h = handlePoint(node, handle);
  if (Math.hypot(h.x - pointer.x, h.y - pointer.y) <= 40 / k) return 1;
  if (containsPoint(grow(rect, 32 / k), pointer)) return 2;
  return null;
}

/** A cubic from the source's right middle to the target's left middle. */
export function connectionPath(from: Point, to: Point): string {
  const c = Math.max(Math.abs(to.x - from.x) / 2, 50);
  return `M ${from.x} ${from.y} C ${from.x + c} ${from.y}, ${to.x - c} ${to.y}, ${to.x} ${to.y}`;
}
