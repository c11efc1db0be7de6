// Run badges belong to the run, not to the user's edits: undo neither records nor restores them.
import type { CanvasNode } from '../../documents/types';
import type { HistoryEntry } from './history';

const sameExceptRunState = (a: CanvasNode, b: CanvasNode): boolean => {
  if (a === b) return true;
  const keys = Object.keys(a) as (keyof CanvasNode)[];
  if (keys.length !== Object.keys(b).length || keys.some((k) => k !== 'metadata' && a[k] !== b[k])) return false;
  const [ma, mb] = [a.metadata, b.metadata];
  const fields = new Set([...Object.keys(ma), ...Object.keys(mb)]);
  fields.delete('runState');
  return [...fields].every((f) => ma[f] === mb[f]);
};

/** True when `next` differs from `base` in nodes' run badges alone. */
export function onlyRunStatesChanged(base: HistoryEntry, next: HistoryEntry): boolean {
  const keys = Object.keys(base) as (keyof HistoryEntry)[];
  if (keys.some((k) => k !== 'nodes' && base[k] !== next[k])) return false;
  if (base.nodes.length !== next.nodes.length) return false;
  return base.nodes.every((n, i) => sameExceptRunState(n, next.nodes[i]));
}

/** The restored entry with each node's badge as it is now; nodes absent now carry none. */
export function withCurrentRunStates(restore: HistoryEntry, now: HistoryEntry): HistoryEntry {
  const badges = new Map(now.nodes.map((n) => [n.id, n.metadata.runState]));
  const nodes = restore.nodes.map((node) => {
    const badge = badges.get(node.id);
    if (node.metadata.runState === badge) return node;
    const metadata = { ...node.metadata, runState: badge };
    if (badge === undefined) delete metadata.runState;
    return { ...node, metadata };
  });
  return { ...restore, nodes };
}
