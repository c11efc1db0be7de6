import { editCanvas, latestCanvas } from './canvasEdits';
import { useEditorStore, type CanvasContext, type CanvasSnapshot } from './editorStore';
import { applyOps, type OpsState } from './ops';

export const UNTITLED_CANVAS = '未命名画布';

function snapshotOf(canvasId: string): CanvasSnapshot | null {
  const record = latestCanvas(canvasId);
  if (!record) return null;
  const { selectedNodeIds, readViewport } = useEditorStore.getState();
  return {
    projectId: record.id,
    title: record.title || UNTITLED_CANVAS,
    nodes: record.nodes,
    connections: record.connections,
    selectedNodeIds,
    viewport: readViewport?.() ?? record.viewport,
  };
}

const write = (canvasId: string, state: OpsState): boolean =>
  editCanvas(canvasId, () => ({ nodes: state.nodes, connections: state.connections, viewport: state.viewport }));

/** The agent's and plug-ins' handle on the open canvas; its undo is one level, apart from the user's. */
export function createCanvasContext(canvasId: string): CanvasContext {
  let before: OpsState | null = null;
  return {
    snapshot: () => snapshotOf(canvasId)!,
    applyOps: (ops) => {
      const snapshot = snapshotOf(canvasId);
      if (!snapshot) return null;
      const result = applyOps(snapshot, ops, Date.now());
      if (!write(canvasId, result)) return null;
      before = snapshot;
      useEditorStore.setState({ selectedNodeIds: result.selectedNodeIds, selectedConnectionId: null, createMenu: null, nodePicker: null });
      const run = useEditorStore.getState().runGeneration;
      for (const r of result.runs) run?.(canvasId, r);
      return snapshotOf(canvasId);
    },
    undoOps: () => {
      if (!before || !write(canvasId, before)) return null;
      useEditorStore.setState({ selectedNodeIds: before.selectedNodeIds });
      before = null;
      return snapshotOf(canvasId);
    },
    canUndo: () => before !== null,
  };
}
