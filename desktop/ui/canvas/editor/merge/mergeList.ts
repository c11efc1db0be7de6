import { nodeTypeDefinition } from '../../documents/nodeTypes';
import type { CanvasConnection, CanvasNode } from '../../documents/types';
import { deviceFileId } from '../../generation/deviceRefs';
import type { Board } from '../generation/inputs';

export const MERGED_NAME = '合并视频.mp4';
export const MERGED_TITLE = '合并视频';
const FIT = 420;

const hasVideo = (n: CanvasNode | undefined): n is CanvasNode => n?.type === 'video' && typeof n.metadata.content === 'string' && n.metadata.content !== '';

const mergeOrder = (node: CanvasNode): string[] => (Array.isArray(node.metadata.mergeOrder) ? node.metadata.mergeOrder.filter((id): id is string => typeof id === 'string') : []);

/** The connected videos with content: those in `mergeOrder` first, in it, then the rest in connection order. */
export function mergeInputs(board: Board, nodeId: string): CanvasNode[] {
  const node = board.nodes.find((n) => n.id === nodeId);
  if (!node) return [];
  const byId = new Map(board.nodes.map((n) => [n.id, n]));
  const connected: CanvasNode[] = [];
  for (const c of board.connections) {
    const from = byId.get(c.fromNodeId);
    if (c.toNodeId === nodeId && hasVideo(from) && !connected.includes(from)) connected.push(from);
  }
  const order = mergeOrder(node);
  const ranked = order.flatMap((id) => connected.filter((n) => n.id === id));
  return [...ranked, ...connected.filter((n) => !order.includes(n.id))];
}

/** The `mergeOrder` after moving one input up (−1) or down (+1); an end stays put. */
export function movedOrder(inputs: readonly CanvasNode[], id: string, step: -1 | 1): string[] {
  const ids = inputs.map((n) => n.id);
  const at = ids.indexOf(id);
  const to = at + step;
  if (at < 0 || to < 0 || to >= ids.length) return ids;
  [ids[at], ids[to]] = [ids[to], ids[at]];
  return ids;
}

/** The gap a dragged row falls into: how many rows have their middle above the pointer. */
export const slotAt = (rowMiddles: readonly number[], y: number): number => rowMiddles.filter((middle) => middle < y).length;

/** The `mergeOrder` after dropping one input into a gap (0 = first, the count = last). */
export function droppedOrder(inputs: readonly CanvasNode[], id: string, slot: number): string[] {
  const ids = inputs.map((n) => n.id);
  const at = ids.indexOf(id);
  if (at < 0) return ids;
  ids.splice(at, 1);
  ids.splice(Math.max(0, Math.min(ids.length, slot > at ? slot - 1 : slot)), 0, id);
  return ids;
}

/** The device file id of a stored video: from its `file:` key, else from its device address. */
export function videoFileId(node: CanvasNode): string | null {
  const key = node.metadata.storageKey;
  if (typeof key === 'string' && key.startsWith('file:') && key.length > 5) return key.slice(5);
  return typeof node.metadata.content === 'string' ? deviceFileId(node.metadata.content) : null;
}

export interface MergeTarget {
  id: string;
  add?: CanvasNode;
  connection?: CanvasConnection;
}

/** A video node merges into itself; a merge node into a new "合并视频" right of it, same y. */
export function mergeTarget(node: CanvasNode, newId: string, make: (type: string, id: string, at: { x: number; y: number }) => CanvasNode): MergeTarget {
  if (node.type === 'video') return { id: node.id };
  const add = make('video', newId, { x: node.position.x + node.width + 96, y: node.position.y });
  add.title = MERGED_TITLE;
  return { id: add.id, add, connection: { id: `${node.id}-${add.id}`, fromNodeId: node.id, toNodeId: add.id } };
}

/** A clip's box fitted inside 420 × 420; without a known size, the video default. */
export function fittedVideoBox(natural: { width?: number; height?: number }): { width: number; height: number } {
  const { width, height } = natural;
  if (!width || !height) return { width: nodeTypeDefinition('video').width, height: nodeTypeDefinition('video').height };
  const scale = Math.min(FIT / width, FIT / height);
  return { width: Math.round(width * scale), height: Math.round(height * scale) };
}

/** A clip's length as seconds with one decimal and "s". */
export const durationText = (ms: unknown): string => (typeof ms === 'number' && Number.isFinite(ms) ? `${(ms / 1000).toFixed(1)}s` : '');
