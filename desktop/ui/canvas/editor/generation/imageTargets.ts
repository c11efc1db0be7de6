import { makeNode, nodeTypeDefinition } from '../../documents/nodeTypes';
import type { CanvasConnection, CanvasNode } from '../../documents/types';
import { batchChildPosition, NEW_ROOT_OFFSET, textOutputPosition } from './layout';
import { EMPTY_BOUNDS, ratioBox } from './presize';

export const GENERATED_TITLES: Record<string, string> = {
  image: 'Generated Image',
  video: 'Generated Video',
  audio: 'Generated Audio',
  text: 'Generated Text',
};
const GAP = 36;

export const resultTitle = (prompt: string, fallback: string): string => prompt.trim().slice(0, 32) || fallback;

export interface TargetPlan {
  /** Existing nodes that receive a picture, in order. */
  reuse: string[];
  add: CanvasNode[];
  connections: CanvasConnection[];
}

const byPosition = (a: CanvasNode, b: CanvasNode) => a.position.y - b.position.y || a.position.x - b.position.x;

/** A new output with nothing reused above it: texts spread around the source; video and audio 96 right of it, audio centred. */
function newOutputSlot(source: CanvasNode, type: string, i: number, count: number, height: number, next: { x: number; y: number }) {
  if (type === 'text') return textOutputPosition(source, i, count);
  const beside = source.position.x + source.width + 96;
  if (type === 'audio') return { x: beside, y: source.position.y + (source.height - height) / 2 };
  if (type === 'video') return { x: beside, y: source.position.y };
  return next;
}

/**
 * Where a config node's `count` results of a type land: its empty, idle outputs of that type (by y
 * then x), then new nodes under the last one (36 apart), or right of the config node when it has
 * none. Text outputs without a reusable one are spread around the config node's height. A new
 * video takes the shape of its `size` setting before the result arrives.
 */
export function configTargets(config: CanvasNode, nodes: readonly CanvasNode[], connections: readonly CanvasConnection[], type: string, count: number, prompt: string, newId: (i: number) => string, size?: unknown): TargetPlan {
  const downstream = new Set(connections.filter((c) => c.fromNodeId === config.id).map((c) => c.toNodeId));
  const reuse = nodes
    .filter((n) => downstream.has(n.id) && n.type === type && !n.metadata.content && n.metadata.status !== 'loading')
    .sort(byPosition)
    .slice(0, count);
  const preset = nodeTypeDefinition(type);
  const { width, height } = (type === 'video' && ratioBox(size, EMPTY_BOUNDS.video)) || preset;
  const last = reuse.at(-1);
  let next = last ? { x: last.position.x, y: last.position.y + last.height + GAP } : { x: config.position.x + NEW_ROOT_OFFSET, y: config.position.y };
  const add: CanvasNode[] = [];
  for (let i = reuse.length; i < count; i++) {
    const at = last ? next : newOutputSlot(config, type, i, count, height, next);
    const node = makeNode(type, newId(i), at, { status: 'loading' });
    node.title = resultTitle(prompt, GENERATED_TITLES[type] ?? GENERATED_TITLES.image);
    [node.width, node.height] = [width, height];
    add.push(node);
    next = { x: at.x, y: at.y + height + GAP };
  }
  return { reuse: reuse.map((n) => n.id), add, connections: add.map((n) => ({ id: `${config.id}-${n.id}`, fromNodeId: config.id, toNodeId: n.id })) };
}

/** A picture fitted into the default image box (or `bounds`), centred where the target was. */
export function fittedBox(target: CanvasNode, natural: { width?: number; height?: number } | null, bounds: { width: number; height: number } = nodeTypeDefinition('image')) {
  const { width: boxWidth, height: boxHeight } = bounds;
  if (!natural?.width || !natural.height || natural.width <= 0 || natural.height <= 0) return { position: target.position, width: target.width, height: target.height };
  const scale = Math.min(boxWidth / natural.width, boxHeight / natural.height);
  const width = Math.round(natural.width * scale);
  const height = Math.round(natural.height * scale);
  const cx = target.position.x + target.width / 2;
  const cy = target.position.y + target.height / 2;
  return { position: { x: cx - width / 2, y: cy - height / 2 }, width, height };
}

export interface ImagePlan {
  /** Nodes that each receive one picture, in order. */
  targets: string[];
  /** A batch root that is not itself a target: it takes the first picture unless it has one. */
  rootId?: string;
  add: CanvasNode[];
  connections: CanvasConnection[];
  /** Metadata merged into existing nodes (an image source becoming a batch root). */
  patch: Record<string, Record<string, unknown>>;
}

/**
 * Where `count` pictures from a source land. A config node fills its outputs; otherwise the root is
 * the image source itself or a new picture right of the source, and more than one picture makes
 * the root a batch root with its children in two columns. Ids: children `newId(i)`, a new root
 * `newId(count)`.
 */
export function imagePlan(source: CanvasNode, nodes: readonly CanvasNode[], connections: readonly CanvasConnection[], count: number, prompt: string, withReferences: boolean, newId: (i: number) => string): ImagePlan {
  if (source.type === 'config') {
    const plan = configTargets(source, nodes, connections, 'image', count, prompt, newId);
    return { targets: [...plan.reuse, ...plan.add.map((n) => n.id)], add: plan.add, connections: plan.connections, patch: {} };
  }
  const { width, height } = nodeTypeDefinition('image');
  const title = resultTitle(prompt, GENERATED_TITLES.image);
  const loadingImage = (id: string, at: { x: number; y: number }, metadata: Record<string, unknown> = {}) => {
    const node = makeNode('image', id, at, { status: 'loading', ...metadata });
    node.title = title;
    [node.width, node.height] = [width, height];
    return node;
  };
  const own = source.type === 'image';
  const root = own ? source : loadingImage(newId(count), { x: source.position.x + NEW_ROOT_OFFSET, y: source.position.y });
  const add = own ? [] : [root];
  const links = own ? [] : [{ id: `${source.id}-${root.id}`, fromNodeId: source.id, toNodeId: root.id }];
  if (count <= 1) return { targets: [root.id], add, connections: links, patch: {} };
  const children = Array.from({ length: count }, (_, i) =>
    loadingImage(newId(i), batchChildPosition(root, i, { width, height }), { batchRootId: root.id, ...(own ? { sourceNodeId: source.id } : {}) }),
  );
  const earlier = Array.isArray(root.metadata.batchChildIds) ? (root.metadata.batchChildIds as string[]) : [];
  const batch = { isBatchRoot: true, batchChildIds: [...earlier, ...children.map((c) => c.id)], imageBatchExpanded: true, batchUsesReferenceImages: withReferences };
  if (!own) root.metadata = { ...root.metadata, ...batch };
  return {
    targets: children.map((c) => c.id),
    rootId: root.id,
    add: [...add, ...children],
    connections: [...links, ...children.map((c) => ({ id: `${root.id}-${c.id}`, fromNodeId: root.id, toNodeId: c.id }))],
    patch: own ? { [root.id]: batch } : {},
  };
}

/** The outcome notice of a batch: none when all went well, else partial or the first error. */
export function batchOutcome(done: number, failed: number, firstError?: string): string | null {
  if (failed === 0) return null;
  return done === 0 ? firstError || '生成失败' : '部分图片生成失败';
}

export const referenceLimitText = (total: number, max: number): string =>
  `参考图共 ${total} 张超过当前模型上限 ${max} 张,已保留前 ${max} 张,丢弃 ${total - max} 张`;
