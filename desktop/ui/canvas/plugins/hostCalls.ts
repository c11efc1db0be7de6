// What a host frame's tool-bar or double-click handlers may do: change their own node, or open
// and close its dialog. Anything else is left to the frames that serve the full context.
import { editNodes } from '../editor/state/canvasEdits';
import { useEditorStore } from '../editor/state/editorStore';
import { applyBodyCall } from './bodyCalls';
import type { HostCall } from './hostLinks';
import { closePluginPanel, openPluginPanel } from './panels/panelRequests';

export function answerHostCall({ method, args, nodeId }: HostCall): void {
  if (method === 'openPanel') return void openPluginPanel(nodeId);
  if (method === 'closePanel') return void closePluginPanel(nodeId);
  const canvasId = useEditorStore.getState().canvasId;
  if (!canvasId || (method !== 'updateMetadata' && method !== 'updateNode')) return;
  editNodes(canvasId, (nodes) => {
    let changed = false;
    const next = nodes.map((node) => {
      const updated = node.id === nodeId ? applyBodyCall(node, method, args) : null;
      changed ||= !!updated;
      return updated ?? node;
    });
    return changed ? next : nodes;
  });
}
