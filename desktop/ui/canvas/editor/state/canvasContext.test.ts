import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { CanvasDevice } from '../../documents/canvasDevice';
import { useCanvasDeviceForTests, useCanvasStore } from '../../documents/canvasStore';
import { makeNode } from '../../documents/nodeTypes';
import type { CanvasRecord } from '../../documents/types';
import { createCanvasContext } from './canvasContext';
import { initialEditorState, useEditorStore } from './editorStore';

const quietDevice: CanvasDevice = {
  list: async () => [],
  get: async () => null,
  put: async () => undefined,
  remove: async () => undefined,
  readTemplates: async () => ({ found: false }),
  writeTemplates: async () => undefined,
};

const record = { id: 'c', title: '', nodes: [makeNode('text', 'keep', { x: 0, y: 0 })], connections: [], viewport: { x: 0, y: 0, k: 1 } } as unknown as CanvasRecord;
const ids = () => useCanvasStore.getState().projects[0].nodes.map((n) => n.id);

beforeEach(() => {
  useCanvasDeviceForTests(quietDevice);
  useCanvasStore.setState({ hydrated: true, source: 'server', projects: [record], templates: [] });
  useEditorStore.setState({ ...initialEditorState(), canvasId: 'c', runGeneration: null, readViewport: null });
});
afterEach(() => useCanvasDeviceForTests(null));

describe('canvas context', () => {
  it('undoOps takes back the last applyOps once, apart from the user history', () => {
    const context = createCanvasContext('c');
    context.applyOps([{ type: 'add_node', nodeType: 'text', id: 'a' }]);
    context.applyOps([{ type: 'add_node', nodeType: 'image', id: 'b' }]);
    expect(ids()).toEqual(['keep', 'a', 'b']);
    expect(useEditorStore.getState().selectedNodeIds).toEqual(['b']);
    expect(context.undoOps()?.nodes.map((n) => n.id)).toEqual(['keep', 'a']);
    expect(useEditorStore.getState().selectedNodeIds).toEqual(['a']);
    expect(context.canUndo()).toBe(false);
    expect(context.undoOps()).toBeNull();
    expect(ids()).toEqual(['keep', 'a']);
    expect(useEditorStore.getState().history.undo).toEqual([]);
  });

  it('the snapshot names an untitled canvas and reads the live viewport', () => {
    useEditorStore.setState({ readViewport: () => ({ x: 5, y: 6, k: 2 }) });
    expect(createCanvasContext('c').snapshot()).toMatchObject({ projectId: 'c', title: '未命名画布', viewport: { x: 5, y: 6, k: 2 } });
  });

  it('the read-only copy takes no operations', () => {
    useCanvasStore.setState({ source: 'cache' });
    const context = createCanvasContext('c');
    expect(context.applyOps([{ type: 'add_node', nodeType: 'text' }])).toBeNull();
    expect(context.canUndo()).toBe(false);
    expect(ids()).toEqual(['keep']);
  });
});
