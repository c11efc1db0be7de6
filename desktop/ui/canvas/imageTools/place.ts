// Result nodes of the tools: added to the canvas, connected from the source and selected.
import { makeNode } from '../documents/nodeTypes';
import type { CanvasConnection, CanvasNode } from '../documents/types';
import { editCanvas } from '../editor/state/canvasEdits';
import { useEditorStore } from '../editor/state/editorStore';
import { pastedNodeId } from '../editor/state/paste';

export type NewNode = Omit<CanvasNode, 'id'>;

export const newNodeId = (type: string, index = 0): string => pastedNodeId(type, Date.now(), index);

export function buildNode(spec: NewNode, id = newNodeId(spec.type)): CanvasNode {
  const node = makeNode(spec.type, id, spec.position, spec.metadata);
  return { ...node, title: spec.title, width: spec.width, height: spec.height };
}

const link = (from: string, to: string): CanvasConnection => ({ id: `${from}-${to}-${Date.now()}`, fromNodeId: from, toNodeId: to });

/** Adds nodes and connections (pairs of ids) in one edit; selects `select` and opens `dialog` when given. */
export function addNodes(canvasId: string, nodes: CanvasNode[], pairs: [string, string][], select: string[], dialog: string | null = null): boolean {
  const added = editCanvas(canvasId, (record) => ({
    nodes: [...record.nodes, ...nodes],
    connections: [...record.connections, ...pairs.map(([from, to]) => link(from, to))],
  }));
  if (added) useEditorStore.setState({ selectedNodeIds: select, dialogNodeId: dialog });
  return added;
}
