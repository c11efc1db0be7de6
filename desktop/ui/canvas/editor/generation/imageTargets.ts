import { makeNode, nodeTypeDefinition } from '../../documents/nodeTypes';
import type { CanvasConnection, CanvasNode } from '../../documents/types';
import { NEW_ROOT_OFFSET, textOutputPosition } from './layout';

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

/**
 * Where a config node's `count` results of a type land: its empty, idle outputs of that type (by y
 * then x), then new nodes under the last one (36 apart), or right of the config node when it has
 * none. Text outputs without a reusable one are spread around the config node's height.
 */
export function configTargets(config: CanvasNode, nodes: readonly CanvasNode[], connections: readonly CanvasConnection[], type: string, count: number, prompt: string, newId: (i: number) => string): TargetPlan {
  const downstream = new Set(connections.filter((c) => c.fromNodeId === config.id).map((c) => c.toNodeId));
  const reuse = nodes
    .filter((n) => downstream.has(n.id) && n.type === type && !n.metadata.content && n.metadata.status !== 'loading')
    .sort(byPosition)
    .slice(0, count);
  const { width, height } = nodeTypeDefinition(type);
  const last = reuse.at(-1);
  let next = last ? { x: last.position.x, y: last.position.y + last.height + GAP } : { x: config.position.x + NEW_ROOT_OFFSET, y: config.position.y };
  const add: CanvasNode[] = [];
  for (let i = reuse.length; i < count; i++) {
    const at = type === 'text' && !last ? textOutputPosition(config, i, count) : next;
    const node = makeNode(type, newId(i), at, { status: 'loading' });
    node.title = resultTitle(prompt, GENERATED_TITLES[type] ?? GENERATED_TITLES.image);
    [node.width, node.height] = [width, height];
    add.push(node);
    next = { x: at.x, y: at.y + height + GAP };
  }
  return { reuse: reuse.map((n) => n.id), add, connections: add.map((n) => ({ id: `${config.id}-${n.id}`, fromNodeId: config.id, toNodeId: n.id })) };
}

/** A picture fitted into the default image box, centred where the target was. */
export function fittedBox(target: CanvasNode, natural: { width: number; height: number } | null) {
  const { width: boxWidth, height: boxHeight } = nodeTypeDefinition('image');
  if (!natural || natural.width <= 0 || natural.height <= 0) return { position: target.position, width: target.width, height: target.height };
  const scale = Math.min(boxWidth / natural.width, boxHeight / natural.height);
  const width = Math.round(natural.width * scale);
  const height = Math.round(natural.height * scale);
  const cx = target.position.x + target.width / 2;
  const cy = target.position.y + target.height / 2;
  return { position: { x: cx - width / 2, y: cy - height / 2 }, width, height };
}

/** The outcome notice of a batch: none when all went well. */
export function batchOutcome(done: number, failed: number): string | null {
  if (failed === 0) return null;
  return done === 0 ? '全部图片生成失败' : '部分图片生成失败';
}

export const referenceLimitText = (total: number, max: number): string =>
  `参考图共 ${total} 张超过当前模型上限 ${max} 张,已保留前 ${max} 张,丢弃 ${total - max} 张`;
