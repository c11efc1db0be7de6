import { isKnownNodeType, makeNode } from '../../documents/nodeTypes';
import type { CanvasConnection, CanvasNode, NodeMetadata } from '../../documents/types';
import type { Viewport } from '../board/viewport';
import { deleteNodes } from './deleteNodes';

export type CanvasOp = { type: string; [field: string]: unknown };

export interface OpsState {
  nodes: CanvasNode[];
  connections: CanvasConnection[];
  viewport: Viewport;
  selectedNodeIds: string[];
}

export interface GenerationRun {
  nodeId: string;
  mode: string;
  prompt: string;
}

/** What the operations need of the node types and the board. */
export interface OpsKit {
  isKnownNodeType(type: string): boolean;
  makeNode(type: string, id: string, position: { x: number; y: number }, metadata: NodeMetadata): CanvasNode;
  deleteNodes: typeof deleteNodes;
}

/** Applies the agent's and plug-ins' operations in order; `run_generation` comes back for after. */
export function applyOps(state: OpsState, ops: readonly CanvasOp[], now: number): OpsState & { runs: GenerationRun[] } {
  return applyOpsWith(state, ops, now, { isKnownNodeType, makeNode, deleteNodes });
}

/**
 * The operations with an id on each node or connection they add, so two copies of a canvas
 * applying them add the same ones. Self-contained (no outer names): plug-in frames run this text.
 */
export function withNewIds(ops: readonly CanvasOp[], now: number): CanvasOp[] {
  const named = (value: unknown) => typeof value === 'string' && value !== '';
  return ops.map((op, index) => {
    if (op.type === 'add_node' && !named(op.id)) return { ...op, id: `${named(op.nodeType) ? op.nodeType : 'text'}-${now}-${index}` };
    if (op.type === 'connect_nodes' && !named(op.id)) return { ...op, id: `connection-${now}-${index}` };
    return op;
  });
}

/**
 * `applyOps` given its node types and board helpers. Self-contained (no outer names), so a
 * plug-in frame runs this very text on its copy of the canvas.
 */
export function applyOpsWith(state: OpsState, ops: readonly CanvasOp[], now: number, kit: OpsKit): OpsState & { runs: GenerationRun[] } {
  const text = (value: unknown): string | undefined => (typeof value === 'string' && value !== '' ? value : undefined);
  const num = (value: unknown): number | undefined => (typeof value === 'number' && Number.isFinite(value) ? value : undefined);
  const obj = (value: unknown): Record<string, unknown> | undefined =>
    value && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : undefined;
  const idList = (op: CanvasOp): string[] =>
    Array.isArray(op.ids) ? op.ids.filter((id): id is string => typeof id === 'string') : text(op.id) ? [op.id as string] : [];
  let { nodes, connections, viewport, selectedNodeIds } = state;
  const runs: CanvasOp[] = [];
  ops.forEach((op, index) => {
    switch (op.type) {
      case 'add_node': {
        const requested = text(op.nodeType) ?? 'text';
        const type = kit.isKnownNodeType(requested) ? requested : 'text';
        const position = obj(op.position);
        const node = kit.makeNode(
          type,
          text(op.id) ?? `${type}-${now}-${index}`,
          { x: num(position?.x) ?? num(op.x) ?? index * 36, y: num(position?.y) ?? num(op.y) ?? index * 36 },
          (obj(op.metadata) ?? {}) as NodeMetadata,
        );
        node.title = text(op.title) ?? node.title;
        node.width = num(op.width) ?? node.width;
        node.height = num(op.height) ?? node.height;
        nodes = [...nodes.filter((n) => n.id !== node.id), node];
        selectedNodeIds = [node.id];
        break;
      }
      case 'update_node': {
        const patch = obj(op.patch) ?? {};
        nodes = nodes.map((n) =>
          n.id !== op.id
            ? n
            : ({
                ...n,
                ...patch,
                id: n.id,
                metadata: { ...n.metadata, ...(obj(patch.metadata) ?? {}), ...(obj(op.metadata) ?? {}) },
              } as CanvasNode),
        );
        break;
      }
      case 'delete_node': {
        const ids = text(op.nodeType) ? nodes.filter((n) => n.type === op.nodeType).map((n) => n.id) : idList(op);
        const after = kit.deleteNodes({ nodes, connections }, ids);
        const removed = new Set(after.removed.map((n) => n.id));
        ({ nodes, connections } = after);
        selectedNodeIds = selectedNodeIds.filter((id) => !removed.has(id));
        break;
      }
      case 'delete_connections': {
        const ids = new Set(idList(op));
        connections = op.all === true ? [] : connections.filter((c) => !ids.has(c.id));
        break;
      }
      case 'connect_nodes': {
        const from = text(op.fromNodeId);
        const to = text(op.toNodeId);
        const exists = (id?: string) => !!id && nodes.some((n) => n.id === id);
        if (!exists(from) || !exists(to) || connections.some((c) => c.fromNodeId === from && c.toNodeId === to)) break;
        connections = [...connections, { id: text(op.id) ?? `connection-${now}-${index}`, fromNodeId: from!, toNodeId: to! }];
        break;
      }
      case 'set_viewport': {
        const v = obj(op.viewport);
        if (v && num(v.x) !== undefined && num(v.y) !== undefined && num(v.k) !== undefined) viewport = { x: v.x as number, y: v.y as number, k: v.k as number };
        break;
      }
      case 'select_nodes': {
        const ids = new Set(idList(op));
        selectedNodeIds = nodes.filter((n) => ids.has(n.id)).map((n) => n.id);
        break;
      }
      case 'run_generation':
        runs.push(op);
        break;
      default:
        break;
    }
  });
  const generationRuns = runs.flatMap((op): GenerationRun[] => {
    const node = nodes.find((n) => n.id === op.nodeId);
    if (!node) return [];
    const meta = node.metadata;
    return [{ nodeId: node.id, mode: text(op.mode) ?? text(meta.generationMode) ?? 'image', prompt: text(op.prompt) ?? text(meta.composerContent) ?? text(meta.prompt) ?? '' }];
  });
  return { nodes, connections, viewport, selectedNodeIds, runs: generationRuns };
}
