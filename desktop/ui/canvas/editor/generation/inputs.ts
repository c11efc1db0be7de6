import type { CanvasConnection, CanvasNode } from '../../documents/types';
import { derivedOf } from '../../plugins/derivedData';

export type ResourceKind = 'image' | 'video' | 'audio' | 'text';

const filled = (value: unknown) => typeof value === 'string' && value !== '';
const OWN_KINDS = new Set(['image', 'video', 'audio', 'text']);

/** A plug-in node's resource, as its host frame last computed it. */
const derivedKind = (node: CanvasNode): ResourceKind | null => derivedOf(node.id)?.resource?.kind ?? null;

/** A plug-in node as its downstream reads it: the resource text as its content (media) or prompt (text). */
function asResource(node: CanvasNode): CanvasNode {
  const resource = OWN_KINDS.has(node.type) ? null : derivedOf(node.id)?.resource;
  if (!resource) return node;
  const metadata = resource.kind === 'text' ? { prompt: resource.text } : { content: resource.text, storageKey: undefined };
  return { ...node, metadata: { ...node.metadata, ...metadata } };
}

/** What a node offers downstream; plug-in types answer through `pluginKind`. */
export function resourceKind(node: CanvasNode, pluginKind?: (node: CanvasNode) => ResourceKind | null): ResourceKind | null {
  const { content, prompt } = node.metadata;
  switch (node.type) {
    case 'image':
    case 'video':
    case 'audio':
      return filled(content) ? node.type : null;
    case 'text':
      return filled(content) || filled(prompt) ? 'text' : null;
    default:
      return (pluginKind ?? derivedKind)(node);
  }
}

const byPosition = (a: CanvasNode, b: CanvasNode) => a.position.y - b.position.y || a.position.x - b.position.x;

export interface Board {
  nodes: readonly CanvasNode[];
  connections: readonly CanvasConnection[];
}

/** Incoming ends, each once; a group stands for its members (by y then x) other than the node. */
function incomingInputs(board: Board, node: CanvasNode, byId: Map<string, CanvasNode>, pluginKind?: (n: CanvasNode) => ResourceKind | null): CanvasNode[] {
  const seen = new Set<string>();
  const found: CanvasNode[] = [];
  const take = (n: CanvasNode | undefined) => {
    if (!n || n.id === node.id || seen.has(n.id) || !resourceKind(n, pluginKind)) return;
    seen.add(n.id);
    found.push(asResource(n));
  };
  for (const c of board.connections) {
    if (c.toNodeId !== node.id) continue;
    const from = byId.get(c.fromNodeId);
    if (from?.type === 'group') board.nodes.filter((n) => n.metadata.groupId === from.id).sort(byPosition).forEach(take);
    else take(from);
  }
  return found;
}

/** Inputs in order of preference: through an outgoing config node (of the node or its group), else incoming ends. */
export function inputsOf(board: Board, nodeId: string, pluginKind?: (n: CanvasNode) => ResourceKind | null): CanvasNode[] {
  const byId = new Map(board.nodes.map((n) => [n.id, n]));
  const node = byId.get(nodeId);
  if (!node) return [];
  const owners = new Set([node.id, ...(typeof node.metadata.groupId === 'string' ? [node.metadata.groupId] : [])]);
  const config = board.connections.map((c) => (owners.has(c.fromNodeId) ? byId.get(c.toNodeId) : undefined)).find((n) => n?.type === 'config');
  if (config && config.id !== node.id) return incomingInputs(board, config, byId, pluginKind).filter((n) => n.id !== node.id);
  return incomingInputs(board, node, byId, pluginKind);
}

/** For a node's own mention list: its inputs, else its group's other resource members, else itself. */
export function mentionInputs(board: Board, nodeId: string, pluginKind?: (n: CanvasNode) => ResourceKind | null): CanvasNode[] {
  const inputs = inputsOf(board, nodeId, pluginKind);
  if (inputs.length > 0) return inputs;
  const node = board.nodes.find((n) => n.id === nodeId);
  if (!node) return [];
  const group = node.metadata.groupId;
  const members = typeof group === 'string' ? board.nodes.filter((n) => n.metadata.groupId === group && n.id !== node.id && resourceKind(n, pluginKind)).sort(byPosition) : [];
  if (members.length > 0) return members.map(asResource);
  return resourceKind(node, pluginKind) ? [asResource(node)] : [];
}

const LABEL_PREFIX: Record<ResourceKind, string> = { image: '图片', video: '视频', audio: '音频', text: '文本' };

/** Labels numbered per kind in input order, from 1. */
export function inputLabels(inputs: readonly CanvasNode[], pluginKind?: (n: CanvasNode) => ResourceKind | null): Map<string, string> {
  const counts: Record<string, number> = {};
  const labels = new Map<string, string>();
  for (const n of inputs) {
    const kind = resourceKind(n, pluginKind);
    if (!kind) continue;
    counts[kind] = (counts[kind] ?? 0) + 1;
    labels.set(n.id, `${LABEL_PREFIX[kind]}${counts[kind]}`);
  }
  return labels;
}

export const labelPrefix = (kind: ResourceKind): string => LABEL_PREFIX[kind];
