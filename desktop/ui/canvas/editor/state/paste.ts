import type { CanvasConnection, CanvasNode } from '../../documents/types';
import type { Point } from '../board/viewport';

export const DUPLICATE_OFFSET = 36;
const COPY_SUFFIX = ' Copy';

export interface NodeClipboard {
  nodes: CanvasNode[];
  connections: CanvasConnection[];
}

export const copyTitle = (title: string): string => (title.endsWith(COPY_SUFFIX) ? title : title + COPY_SUFFIX);

const randomBase36 = (random: () => number) =>
  Array.from({ length: 5 }, () => Math.floor(random() * 36).toString(36)).join('');

/** Ids of user-placed nodes: type-ms-index-5base36. */
export const pastedNodeId = (type: string, now: number, index: number, random: () => number = Math.random): string =>
  `${type}-${now}-${index}-${randomBase36(random)}`;

/** The copied nodes and the connections among them. */
export function copySelection(nodes: readonly CanvasNode[], connections: readonly CanvasConnection[], selected: readonly string[]): NodeClipboard {
  const ids = new Set(selected);
  return {
    nodes: nodes.filter((n) => ids.has(n.id)),
    connections: connections.filter((c) => ids.has(c.fromNodeId) && ids.has(c.toNodeId)),
  };
}

const REFERENCE_FIELDS = ['groupId', 'batchRootId', 'primaryImageId'] as const;

/** Fresh copies centred on `centre`, with memberships, batch links and connections remapped. */
export function pasteClipboard(clip: NodeClipboard, centre: Point, now: number, random: () => number = Math.random): NodeClipboard {
  if (clip.nodes.length === 0) return { nodes: [], connections: [] };
  const left = Math.min(...clip.nodes.map((n) => n.position.x));
  const top = Math.min(...clip.nodes.map((n) => n.position.y));
  const right = Math.max(...clip.nodes.map((n) => n.position.x + n.width));
  const bottom = Math.max(...clip.nodes.map((n) => n.position.y + n.height));
  const dx = centre.x - (left + right) / 2;
  const dy = centre.y - (top + bottom) / 2;
  const idMap = new Map(clip.nodes.map((n, i) => [n.id, pastedNodeId(n.type, now, i, random)]));
  const nodes = clip.nodes.map((n) => {
    const metadata = { ...n.metadata };
    for (const field of REFERENCE_FIELDS) {
      const ref = metadata[field];
      if (typeof ref !== 'string') continue;
      if (idMap.has(ref)) metadata[field] = idMap.get(ref);
      else delete metadata[field];
    }
    if (Array.isArray(metadata.batchChildIds)) {
      metadata.batchChildIds = (metadata.batchChildIds as unknown[]).flatMap((id) => (typeof id === 'string' && idMap.has(id) ? [idMap.get(id)] : []));
    }
    return {
      ...n,
      id: idMap.get(n.id)!,
      title: copyTitle(n.title),
      position: { x: n.position.x + dx, y: n.position.y + dy },
      metadata,
    };
  });
  const connections = clip.connections.map((c, i) => ({
    ...c,
    id: `connection-${now}-${i}-${randomBase36(random)}`,
    fromNodeId: idMap.get(c.fromNodeId)!,
    toNodeId: idMap.get(c.toNodeId)!,
  }));
  return { nodes, connections };
}

/** "复制" in the context menu: one copy 36 × 36 further. */
export function duplicateNode(node: CanvasNode, now: number, random: () => number = Math.random): CanvasNode {
  return {
    ...node,
    id: pastedNodeId(node.type, now, 0, random),
    title: copyTitle(node.title),
    position: { x: node.position.x + DUPLICATE_OFFSET, y: node.position.y + DUPLICATE_OFFSET },
    metadata: { ...node.metadata },
  };
}
