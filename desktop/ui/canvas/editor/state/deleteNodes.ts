import type { CanvasConnection, CanvasNode } from '../../documents/types';

export interface Board {
  nodes: CanvasNode[];
  connections: CanvasConnection[];
}

/**
 * Removes nodes plus the batch children of removed roots and their connections; members of a
 * removed group leave it; a root that loses children keeps the rest and moves its primary picture.
 * Self-contained (no outer names): plug-in frames run this text.
 */
export function deleteNodes(board: Board, ids: Iterable<string>): Board & { removed: CanvasNode[] } {
  const gone = new Set(ids);
  for (const node of board.nodes) {
    const root = node.metadata.batchRootId;
    if (typeof root === 'string' && gone.has(root)) gone.add(node.id);
  }
  const removed = board.nodes.filter((n) => gone.has(n.id));
  const byId = new Map(board.nodes.map((n) => [n.id, n]));
  const nodes = board.nodes
    .filter((n) => !gone.has(n.id))
    .map((n) => {
      let metadata = n.metadata;
      if (typeof metadata.groupId === 'string' && gone.has(metadata.groupId)) {
        metadata = { ...metadata };
        delete metadata.groupId;
      }
      const children = metadata.batchChildIds;
      if (metadata.isBatchRoot && Array.isArray(children) && children.some((c) => gone.has(c as string))) {
        const rest = (children as string[]).filter((c) => !gone.has(c));
        metadata = { ...metadata, batchChildIds: rest };
        if (typeof metadata.primaryImageId === 'string' && gone.has(metadata.primaryImageId)) {
          const next = rest[0] ? byId.get(rest[0]) : undefined;
          metadata.primaryImageId = next?.id;
          if (next) Object.assign(metadata, { content: next.metadata.content, storageKey: next.metadata.storageKey });
          else delete metadata.primaryImageId;
        }
      }
      return metadata === n.metadata ? n : { ...n, metadata };
    });
  const connections = board.connections.filter((c) => !gone.has(c.fromNodeId) && !gone.has(c.toNodeId));
  return { nodes, connections, removed };
}
