import type { CanvasNode } from '../../documents/types';
import { nodeRect } from './cull';
import { overlaps, type Rect } from './viewport';

/** Children of a collapsed batch root are hidden. */
export function isHiddenBatchChild(node: CanvasNode, byId: ReadonlyMap<string, CanvasNode>): boolean {
  const rootId = node.metadata.batchRootId;
  if (typeof rootId !== 'string') return false;
  const root = byId.get(rootId);
  return !!root && !root.metadata.imageBatchExpanded;
}

/** The marquee takes every overlapped node but shots and hidden batch children; Shift keeps the earlier selection. */
export function marqueeSelection(nodes: readonly CanvasNode[], rect: Rect, additive: boolean, initial: readonly string[]): string[] {
  const byId = new Map(nodes.map((n) => [n.id, n]));
  const hit = nodes.filter((n) => n.type !== 'shot' && !isHiddenBatchChild(n, byId) && overlaps(nodeRect(n), rect)).map((n) => n.id);
  return additive ? [...new Set([...initial, ...hit])] : hit;
}

/** Shift/Ctrl/Cmd toggles; a plain click selects only the node unless it is already selected. */
export function clickSelection(selected: readonly string[], id: string, toggle: boolean): string[] {
  if (toggle) return selected.includes(id) ? selected.filter((s) => s !== id) : [...selected, id];
  return selected.includes(id) ? [...selected] : [id];
}

export function selectAll(nodes: readonly CanvasNode[]): string[] {
  const byId = new Map(nodes.map((n) => [n.id, n]));
  return nodes.filter((n) => !isHiddenBatchChild(n, byId)).map((n) => n.id);
}

/** What a drag moves: the selection, children of batch roots in it and members of groups in it. */
export function dragSet(nodes: readonly CanvasNode[], selected: readonly string[]): Set<string> {
  const moving = new Set(selected);
  const groups = new Set(nodes.filter((n) => moving.has(n.id) && n.type === 'group').map((n) => n.id));
  for (const node of nodes) {
    const root = node.metadata.batchRootId;
    const group = node.metadata.groupId;
    if ((typeof root === 'string' && moving.has(root)) || (typeof group === 'string' && groups.has(group))) moving.add(node.id);
  }
  return moving;
}
