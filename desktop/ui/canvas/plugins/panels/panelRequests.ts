// A plug-in's `openPanel` / `closePanel`: the node's dialog is the editor's one open dialog.
import { nodeTypeDefinition, nodeTypeSource } from '../../documents/nodeTypes';
import type { CanvasNode } from '../../documents/types';
import { latestCanvas } from '../../editor/state/canvasEdits';
import { useEditorStore } from '../../editor/state/editorStore';
import type { CallHandlers } from '../calls/callServer';
import { askDoubleClick } from '../hostLinks';

const nodeOnCanvas = (nodeId: string): CanvasNode | undefined => {
  const { canvasId } = useEditorStore.getState();
  return canvasId ? latestCanvas(canvasId)?.nodes.find((node) => node.id === nodeId) : undefined;
};

/** Opens the node's dialog, unless its type has none. */
export function openPluginPanel(nodeId: string): boolean {
  const node = nodeOnCanvas(nodeId);
  if (!node || !nodeTypeDefinition(node.type).panel) return false;
  useEditorStore.setState({ dialogNodeId: nodeId });
  return true;
}

/** Closes the node's dialog when it is the one open. */
export function closePluginPanel(nodeId: string): boolean {
  if (useEditorStore.getState().dialogNodeId !== nodeId) return false;
  useEditorStore.setState({ dialogNodeId: null });
  return true;
}

/** A double-click on a plug-in node: its `onDoubleClick` first, the dialog when that did not handle it. */
export async function pluginDoubleClick(nodeId: string): Promise<void> {
  const node = nodeOnCanvas(nodeId);
  if (!node) return;
  if (await askDoubleClick(nodeTypeSource(node.type), nodeId)) return;
  openPluginPanel(nodeId);
}

/** The panel calls a node's frames may make, answered at once while the work goes on. */
export function panelCalls(nodeId: string): CallHandlers {
  return {
    openPanel: () => {
      openPluginPanel(nodeId);
    },
    closePanel: () => {
      closePluginPanel(nodeId);
    },
    doubleClick: () => {
      void pluginDoubleClick(nodeId);
    },
  };
}
