// What a host frame's tool-bar or double-click handlers may do: change their own node, or open
// and close its dialog. Anything else is left to the frames that serve the full context.
import type { HostCall } from './hostLinks';
import { editOwnNode } from './ownNodeEdit';
import { closePluginPanel, openPluginPanel } from './panels/panelRequests';

export function answerHostCall({ method, args, nodeId }: HostCall): void {
  if (method === 'openPanel') return void openPluginPanel(nodeId);
  if (method === 'closePanel') return void closePluginPanel(nodeId);
  if (method === 'updateMetadata' || method === 'updateNode') editOwnNode(nodeId, method, args);
}
