import { useCanvasStore } from '../../documents/canvasStore';
import type { CanvasConnection, CanvasNode, CanvasRecord } from '../../documents/types';

/** The device copy is the only writable one; the offline cache opens read-only. */
export const canvasWritable = (): boolean => useCanvasStore.getState().source === 'server';

export const latestCanvas = (id: string): CanvasRecord | undefined => useCanvasStore.getState().projects.find((p) => p.id === id);

/**
 * Every edit is an updater on the latest record, so results, derivations and operations that
 * landed meanwhile are kept; fields the editor does not know survive the spread.
 */
export function editCanvas(id: string, change: (record: CanvasRecord) => Partial<CanvasRecord> | null): boolean {
  const record = latestCanvas(id);
  if (!record || !canvasWritable()) return false;
  const patch = change(record);
  if (!patch) return false;
  useCanvasStore.getState().updateProject(id, patch);
  return true;
}

/** Changes the node list; a change that gives the same list back writes nothing. */
export const editNodes = (id: string, change: (nodes: CanvasNode[], record: CanvasRecord) => CanvasNode[]): boolean =>
  editCanvas(id, (record) => {
    const nodes = change(record.nodes, record);
    return nodes === record.nodes ? null : { nodes };
  });

/** Patches one node by id, keeping every other node by identity. */
export const updateNode = (canvasId: string, nodeId: string, change: (node: CanvasNode) => CanvasNode): boolean =>
  editNodes(canvasId, (nodes) => {
    const at = nodes.findIndex((n) => n.id === nodeId);
    if (at < 0) return nodes;
    const next = change(nodes[at]);
    if (next === nodes[at]) return nodes;
    const copy = nodes.slice();
    copy[at] = next;
    return copy;
  });

export const addConnection = (canvasId: string, connection: CanvasConnection): boolean =>
  editCanvas(canvasId, (record) =>
    record.connections.some((c) => c.fromNodeId === connection.fromNodeId && c.toNodeId === connection.toNodeId)
      ? null
      : { connections: [...record.connections, connection] },
  );
