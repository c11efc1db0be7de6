import { makeNode } from '../../documents/nodeTypes';
import type { CanvasConnection, CanvasNode } from '../../documents/types';
import { placeholderSlot } from './layout';
import { modeOf, normaliseCount } from './params';

const TITLES: Record<string, string> = { image: '待生成图片', video: '待生成视频', audio: '待生成音频' };

const isEmpty = (n: CanvasNode) => !n.metadata.content;

export interface PlaceholderPlan {
  remove: string[];
  add: CanvasNode[];
  connections: CanvasConnection[];
}

/** The automatic outputs a config node should have for its mode and count. */
export function placeholderPlan(config: CanvasNode, nodes: readonly CanvasNode[], connections: readonly CanvasConnection[], newId: (i: number) => string): PlaceholderPlan {
  const mode = modeOf(config);
  const type = mode === 'text' ? null : mode;
  const wanted = mode === 'image' ? normaliseCount(config.metadata.count) : type ? 1 : 0;
  const downstream = new Set(connections.filter((c) => c.fromNodeId === config.id).map((c) => c.toNodeId));
  const outputs = nodes.filter((n) => downstream.has(n.id));
  const remove = outputs.filter((n) => n.metadata.autoPlaceholder && isEmpty(n) && n.type !== type).map((n) => n.id);
  const empties = outputs.filter((n) => n.type === type && isEmpty(n));
  for (let i = empties.length - 1; i >= 0 && empties.length - countRemoved(empties, remove) > wanted; i--) {
    if (empties[i].metadata.autoPlaceholder) remove.push(empties[i].id);
  }
  const kept = empties.length - countRemoved(empties, remove);
  const add: CanvasNode[] = [];
  const added: CanvasConnection[] = [];
  for (let i = kept; type && i < wanted; i++) {
    const node = makeNode(type, newId(i), placeholderSlot(config, type, i, wanted), { autoPlaceholder: true });
    node.title = TITLES[type];
    add.push(node);
    added.push({ id: `${node.id}-link`, fromNodeId: config.id, toNodeId: node.id });
  }
  return { remove, add, connections: added };
}

const countRemoved = (list: CanvasNode[], removed: string[]) => list.filter((n) => removed.includes(n.id)).length;
