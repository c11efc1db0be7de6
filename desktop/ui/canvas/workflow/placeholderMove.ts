// After a config unit runs in the page: pictures it created move into its empty image placeholders.
import type { CanvasConnection, CanvasNode } from '../documents/types';
import type { Snapshot } from './changeTest';

const byPosition = (a: CanvasNode, b: CanvasNode) => a.position.y - b.position.y || a.position.x - b.position.x;
const hasContent = (n: CanvasNode) => typeof n.metadata.content === 'string' && n.metadata.content !== '';

export function movePicturesIntoPlaceholders(
  configId: string,
  snapshot: Snapshot,
  nodes: readonly CanvasNode[],
  connections: readonly CanvasConnection[],
): { nodes: CanvasNode[]; connections: CanvasConnection[] } {
  const created = nodes.filter((n) => !snapshot.has(n.id) && n.type === 'image' && hasContent(n) && !n.metadata.autoPlaceholder).sort(byPosition);
  const downstream = new Set(connections.filter((c) => c.fromNodeId === configId).map((c) => c.toNodeId));
  const placeholders = nodes.filter((n) => downstream.has(n.id) && n.type === 'image' && !hasContent(n)).sort((a, b) => a.position.y - b.position.y);
  const pairs = new Map<string, CanvasNode>();
  const moved = new Map<string, string>();
  created.slice(0, placeholders.length).forEach((picture, i) => {
    pairs.set(placeholders[i].id, picture);
    moved.set(picture.id, placeholders[i].id);
  });
  if (moved.size === 0) return { nodes: [...nodes], connections: [...connections] };
  const nextNodes = nodes
    .filter((n) => !moved.has(n.id))
    .map((n) => {
      const picture = pairs.get(n.id);
      return picture ? { ...n, title: picture.title, width: picture.width, height: picture.height, metadata: { ...picture.metadata } } : n;
    });
  const seen = new Set<string>();
  const nextConnections: CanvasConnection[] = [];
  for (const c of connections) {
    const from = moved.get(c.fromNodeId) ?? c.fromNodeId;
    const to = moved.get(c.toNodeId) ?? c.toNodeId;
    const pair = `${from}\u0000${to}`;
    if (from === to || seen.has(pair)) continue;
    seen.add(pair);
    nextConnections.push({ ...c, fromNodeId: from, toNodeId: to });
  }
  return { nodes: nextNodes, connections: nextConnections };
}
