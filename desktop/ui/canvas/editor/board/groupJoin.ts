import type { CanvasNode } from '../../documents/types';
import { containsPoint } from './viewport';
import { nodeRect } from './cull';

export const GROUP_INSET = 24;

const centre = (n: CanvasNode) => ({ x: n.position.x + n.width / 2, y: n.position.y + n.height / 2 });

/** The topmost group (last in drawing order) containing the point, among those allowed. */
function topmostGroupAt(nodes: readonly CanvasNode[], point: { x: number; y: number }, skip: ReadonlySet<string>): CanvasNode | undefined {
  for (let i = nodes.length - 1; i >= 0; i--) {
    const n = nodes[i];
    if (n.type === 'group' && !skip.has(n.id) && containsPoint(nodeRect(n), point)) return n;
  }
  return undefined;
}

/** The group a drag hovers: the one under the centre of a dragged non-group node. */
export function hoveredGroup(nodes: readonly CanvasNode[], dragged: ReadonlySet<string>): CanvasNode | undefined {
  for (const n of nodes) {
    if (!dragged.has(n.id) || n.type === 'group') continue;
    const group = topmostGroupAt(nodes, centre(n), dragged);
    if (group) return group;
  }
  return undefined;
}

/** Memberships after a drag is released; returns the new node list (unchanged nodes kept by identity). */
export function releaseMemberships(nodes: readonly CanvasNode[], dragged: ReadonlySet<string>): CanvasNode[] {
  if (nodes.some((n) => dragged.has(n.id) && n.type === 'group')) return [...nodes];
  const movers = nodes.filter((n) => dragged.has(n.id));
  const target = hoveredGroup(nodes, dragged);
  if (target) {
    const { dx, dy } = shiftInside(movers, target);
    return nodes.map((n) =>
      dragged.has(n.id)
        ? { ...n, position: { x: n.position.x + dx, y: n.position.y + dy }, metadata: { ...n.metadata, groupId: target.id } }
        : n,
    );
  }
  return nodes.map((n) => {
    if (!dragged.has(n.id)) return n;
    const group = topmostGroupAt(nodes, centre(n), dragged);
    const metadata = { ...n.metadata };
    if (group) metadata.groupId = group.id;
    else delete metadata.groupId;
    return metadata.groupId === n.metadata.groupId ? n : { ...n, metadata };
  });
}

/** Moves a box inside the group's inner area (inset 24); a box too large aligns to its top-left. */
function shiftInside(movers: readonly CanvasNode[], group: CanvasNode): { dx: number; dy: number } {
  const left = Math.min(...movers.map((n) => n.position.x));
  const top = Math.min(...movers.map((n) => n.position.y));
  const right = Math.max(...movers.map((n) => n.position.x + n.width));
  const bottom = Math.max(...movers.map((n) => n.position.y + n.height));
  const innerLeft = group.position.x + GROUP_INSET;
  const innerTop = group.position.y + GROUP_INSET;
  const innerRight = group.position.x + group.width - GROUP_INSET;
  const innerBottom = group.position.y + group.height - GROUP_INSET;
  const axis = (low: number, high: number, innerLow: number, innerHigh: number) => {
    if (high - low > innerHigh - innerLow || low < innerLow) return innerLow - low;
    if (high > innerHigh) return innerHigh - high;
    return 0;
  };
  return { dx: axis(left, right, innerLeft, innerRight), dy: axis(top, bottom, innerTop, innerBottom) };
}
