// A plug-in frame's `updateMetadata` / `updateNode` applied to the node it belongs to on the open
// canvas. False when nothing changed: no open canvas, the node is gone, or the call may change nothing.
import { editNodes } from '../editor/state/canvasEdits';
import { useEditorStore } from '../editor/state/editorStore';
import { applyBodyCall } from './bodyCalls';

export function editOwnNode(nodeId: string, method: string, args: readonly unknown[]): boolean {
  const canvasId = useEditorStore.getState().canvasId;
  let changed = false;
  if (canvasId) {
    editNodes(canvasId, (nodes) => {
      const next = nodes.map((node) => {
        const updated = node.id === nodeId ? applyBodyCall(node, method, args) : null;
        changed ||= !!updated;
        return updated ?? node;
      });
      return changed ? next : nodes;
    });
  }
  return changed;
}
