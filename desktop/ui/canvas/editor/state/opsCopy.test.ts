import { describe, expect, it } from 'vitest';
import { makeNode, nodeDefaultsTable, nodeFromDefaults } from '../../documents/nodeTypes';
import { deleteNodes } from './deleteNodes';
import { applyOps, applyOpsWith, withNewIds, type CanvasOp, type OpsState } from './ops';

// what a plug-in frame holds: the functions' texts alone, re-made without their module
// eslint-disable-next-line @typescript-eslint/no-explicit-any
const alone = <T extends (...args: any[]) => any>(fn: T): T => new Function(`return ${fn.toString()}`)() as T;

const table = nodeDefaultsTable();
const frameKit = {
  isKnownNodeType: (type: string) => type in table,
  makeNode: (type: string, id: string, position: { x: number; y: number }, metadata: Record<string, unknown>) =>
    alone(nodeFromDefaults)(table[type], type, id, position, metadata),
  deleteNodes: alone(deleteNodes),
};

const state = (): OpsState => ({
  nodes: [makeNode('text', 'own', { x: 0, y: 0 }, { content: 'hi' }), makeNode('image', 'pic', { x: 400, y: 0 })],
  connections: [{ id: 'c0', fromNodeId: 'pic', toNodeId: 'own' }],
  viewport: { x: 0, y: 0, k: 1 },
  selectedNodeIds: [],
});

describe('a frame copy of the canvas applying operations', () => {
  const cases: Array<[string, CanvasOp[]]> = [
    ['adds nodes without ids and connects them', [
      { type: 'add_node', nodeType: 'video', x: 10, y: 20 },
      { type: 'add_node', nodeType: 'no-such-type', metadata: { content: 'x' } },
      { type: 'connect_nodes', fromNodeId: 'own', toNodeId: 'pic' },
    ]],
    ['keeps the ids operations name', [
      { type: 'add_node', id: 'mine', nodeType: 'shot', title: 'A' },
      { type: 'connect_nodes', id: 'link', fromNodeId: 'mine', toNodeId: 'own' },
    ]],
    ['updates, deletes and selects', [
      { type: 'update_node', id: 'own', patch: { title: 'T', metadata: { content: 'new' } } },
      { type: 'delete_node', id: 'pic' },
      { type: 'select_nodes', ids: ['own'] },
    ]],
  ];

  it.each(cases)('%s like the app, even at another clock', (_, ops) => {
    const sent = alone(withNewIds)(ops, 1000);
    const copy = alone(applyOpsWith)(state(), sent, 2000, frameKit);
    const app = applyOps(state(), sent, 3000);
    expect(copy).toEqual(app);
  });

  it('names only what an operation adds without an id', () => {
    const ops: CanvasOp[] = [
      { type: 'add_node' },
      { type: 'add_node', id: '', nodeType: 'image' },
      { type: 'add_node', id: 'kept' },
      { type: 'connect_nodes', fromNodeId: 'a', toNodeId: 'b' },
      { type: 'delete_node', id: 'x' },
    ];
    expect(withNewIds(ops, 7).map((op) => op.id)).toEqual(['text-7-0', 'image-7-1', 'kept', 'connection-7-3', 'x']);
  });
});
