// Whether a unit produced anything, judged against a snapshot taken before it ran.
import type { CanvasNode } from '../documents/types';

export type Snapshot = ReadonlyMap<string, { status: unknown; content: string }>;

const contentOf = (node: CanvasNode): string => (typeof node.metadata.content === 'string' ? node.metadata.content : '');
const contentLength = (node: CanvasNode): number => contentOf(node).length;

export const takeSnapshot = (nodes: readonly CanvasNode[]): Snapshot =>
  new Map(nodes.map((n) => [n.id, { status: n.metadata.status, content: contentOf(n) }]));

// The content itself is compared, not its length: a re-made picture gets a new device address of
// the same length (file-1 → file-4), which is a change all the same.
const changed = (snapshot: Snapshot, node: CanvasNode): boolean => {
  const before = snapshot.get(node.id);
  return !before || before.status !== node.metadata.status || before.content !== contentOf(node);
};

/** Success when the unit's node changed into content without error, else when other nodes changed and none is in error. */
export function unitSucceeded(unitNodeId: string, snapshot: Snapshot, nodes: readonly CanvasNode[]): boolean {
  const own = nodes.find((n) => n.id === unitNodeId);
  if (own && changed(snapshot, own) && contentLength(own) > 0 && own.metadata.status !== 'error') return true;
  const others = nodes.filter((n) => n.id !== unitNodeId && changed(snapshot, n));
  return others.length > 0 && others.every((n) => n.metadata.status !== 'error');
}
