import { describe, expect, it } from 'vitest';
import { makeNode } from '../../documents/nodeTypes';
import type { CanvasNode } from '../../documents/types';
import { emptyHistory, pushHistory, redoHistory, undoHistory, type HistoryEntry } from '../history/history';
import { deleteNodes } from './deleteNodes';
import { applyOps, type OpsState } from './ops';
import { copySelection, pastedNodeId, pasteClipboard } from './paste';

const node = (id: string, type = 'text', metadata: Record<string, unknown> = {}): CanvasNode => makeNode(type, id, { x: 0, y: 0 }, metadata);
const entry = (tag: string): HistoryEntry =>
  ({ nodes: [node(tag)], connections: [], chatSessions: [], activeChatId: null, backgroundMode: 'dots', showImageInfo: false, directorMode: false });

describe('history', () => {
  it('keeps 50 entries and clears redo on a push', () => {
    let history = emptyHistory();
    for (let i = 0; i < 60; i++) history = pushHistory(history, entry(String(i)));
    expect(history.undo).toHaveLength(50);
    expect(history.undo[0].nodes[0].id).toBe('10');
    const undone = undoHistory(history, entry('now'))!;
    expect(undone.restore.nodes[0].id).toBe('59');
    expect(undone.history.redo).toHaveLength(1);
    expect(pushHistory(undone.history, entry('x')).redo).toEqual([]);
  });

  it('undo then redo returns to the current state; empty lists do nothing', () => {
    const history = pushHistory(emptyHistory(), entry('before'));
    const undone = undoHistory(history, entry('now'))!;
    const redone = redoHistory(undone.history, undone.restore)!;
    expect(redone.restore.nodes[0].id).toBe('now');
    expect(undoHistory(emptyHistory(), entry('now'))).toBeNull();
    expect(redoHistory(emptyHistory(), entry('now'))).toBeNull();
  });
});

describe('paste', () => {
  it('makes ids type-ms-index-5base36', () => {
    expect(pastedNodeId('image', 1700, 2, () => 0.5)).toBe('image-1700-2-iiiii');
  });

  it('titles get " Copy" once, memberships and connections are remapped, the box is centred', () => {
    const group = { ...node('g', 'group'), position: { x: 0, y: 0 } };
    const a = { ...node('a'), title: 'A', position: { x: 100, y: 100 }, metadata: { groupId: 'g' } };
    const b = { ...node('b'), title: 'B Copy', metadata: { groupId: 'outside' } };
    const clip = copySelection([group, a, b], [{ id: 'c1', fromNodeId: 'a', toNodeId: 'b' }, { id: 'c2', fromNodeId: 'a', toNodeId: 'z' }], ['g', 'a', 'b']);
    expect(clip.connections).toHaveLength(1);
    const pasted = pasteClipboard(clip, { x: 1000, y: 1000 }, 5, () => 0);
    expect(pasted.nodes.map((n) => n.title)).toEqual(['组 Copy', 'A Copy', 'B Copy']);
    expect(pasted.nodes[1].metadata.groupId).toBe(pasted.nodes[0].id);
    expect(pasted.nodes[2].metadata.groupId).toBeUndefined();
    expect(pasted.connections[0]).toMatchObject({ fromNodeId: pasted.nodes[1].id, toNodeId: pasted.nodes[2].id });
    expect(pasted.nodes[0].position).toEqual({ x: 1000 - 380, y: 1000 - 240 });
  });

  it('pasting A twice gives two "A Copy"', () => {
    const clip = { nodes: [{ ...node('a'), title: 'A' }], connections: [] };
    const titles = [pasteClipboard(clip, { x: 0, y: 0 }, 1), pasteClipboard(clip, { x: 0, y: 0 }, 2)].map((p) => p.nodes[0].title);
    expect(titles).toEqual(['A Copy', 'A Copy']);
  });
});

describe('deleteNodes', () => {
  it('removes batch children with their root, frees group members and moves a primary picture', () => {
    const nodes = [
      node('root', 'image', { isBatchRoot: true, batchChildIds: ['c1', 'c2'], primaryImageId: 'c1' }),
      node('c1', 'image', { batchRootId: 'root', content: 'data:one' }),
      node('c2', 'image', { batchRootId: 'root', content: 'data:two' }),
      node('g', 'group'),
      node('m', 'text', { groupId: 'g' }),
      node('r2', 'image', { isBatchRoot: true, batchChildIds: ['d1'] }),
      node('d1', 'image', { batchRootId: 'r2' }),
    ];
    const first = deleteNodes({ nodes, connections: [{ id: 'x', fromNodeId: 'd1', toNodeId: 'm' }] }, ['c1', 'g', 'r2']);
    expect(first.nodes.map((n) => n.id)).toEqual(['root', 'c2', 'm']);
    expect(first.nodes[0].metadata).toMatchObject({ batchChildIds: ['c2'], primaryImageId: 'c2', content: 'data:two' });
    expect(first.nodes[2].metadata.groupId).toBeUndefined();
    expect(first.connections).toEqual([]);
  });
});

describe('applyOps', () => {
  const base: OpsState = { nodes: [node('keep')], connections: [], viewport: { x: 0, y: 0, k: 1 }, selectedNodeIds: [] };

  it('adds unknown types as text with default ids and positions, selecting the new node', () => {
    const result = applyOps(base, [{ type: 'noop' }, { type: 'add_node', nodeType: 'hologram' }], 99);
    expect(result.nodes[1]).toMatchObject({ id: 'text-99-1', type: 'text', position: { x: 36, y: 36 }, title: '文本' });
    expect(result.selectedNodeIds).toEqual(['text-99-1']);
  });

  it('runs generation after every other op, with the node as it ends up', () => {
    const result = applyOps(
      base,
      [
        { type: 'run_generation', nodeId: 'n1' },
        { type: 'add_node', nodeType: 'config', id: 'n1', metadata: { composerContent: 'a cat', generationMode: 'video' } },
        { type: 'connect_nodes', fromNodeId: 'keep', toNodeId: 'n1' },
        { type: 'connect_nodes', fromNodeId: 'keep', toNodeId: 'n1' },
        { type: 'connect_nodes', fromNodeId: 'keep', toNodeId: 'gone' },
      ],
      1,
    );
    expect(result.runs).toEqual([{ nodeId: 'n1', mode: 'video', prompt: 'a cat' }]);
    expect(result.connections).toHaveLength(1);
  });

  it('updates, deletes by type and selects only existing ids', () => {
    const state = applyOps(base, [{ type: 'add_node', nodeType: 'image', id: 'i' }], 1);
    const result = applyOps(
      state,
      [
        { type: 'update_node', id: 'keep', patch: { title: 'T', metadata: { a: 1 } }, metadata: { b: 2 } },
        { type: 'delete_node', nodeType: 'image' },
        { type: 'select_nodes', ids: ['keep', 'i'] },
        { type: 'set_viewport', viewport: { x: 1, y: 2, k: 3 } },
      ],
      2,
    );
    expect(result.nodes).toHaveLength(1);
    expect(result.nodes[0]).toMatchObject({ title: 'T', metadata: { a: 1, b: 2 } });
    expect(result.selectedNodeIds).toEqual(['keep']);
    expect(result.viewport).toEqual({ x: 1, y: 2, k: 3 });
  });
});
