// "画布元素": which nodes the outline lists and what each row shows.
import type { CanvasNode } from '../../documents/types';
import { UNTITLED_NODE } from '../../editor/nodes/mediaContent';

export type OutlineFilter = 'all' | 'image' | 'video' | 'text' | 'audio' | 'config' | 'group';

export const OUTLINE_FILTERS: { value: OutlineFilter; label: string }[] = [
  { value: 'all', label: '全部' },
  { value: 'image', label: '图片' },
  { value: 'video', label: '视频' },
  { value: 'text', label: '文本' },
  { value: 'audio', label: '音频' },
  { value: 'config', label: '配置' },
  { value: 'group', label: '分组' },
];

const TYPE_TITLES: Record<string, string> = { image: '图片', video: '视频', text: '文本', audio: '音频', config: '配置', group: '分组' };
const STATUS_COLOURS: Record<string, string> = { success: '#22c55e', loading: '#f59e0b', error: '#ef4444' };

const textOf = (value: unknown): string => (typeof value === 'string' ? value : '');

export function outlineNodes(nodes: readonly CanvasNode[], filter: OutlineFilter, query: string): CanvasNode[] {
  const needle = query.trim().toLowerCase();
  return nodes.filter((node) => {
    if (filter !== 'all' && node.type !== filter) return false;
    if (!needle) return true;
    return [node.title, node.metadata.content, node.metadata.prompt].some((field) => textOf(field).toLowerCase().includes(needle));
  });
}

export interface OutlineRow {
  id: string;
  title: string;
  preview: string;
  /** A picture to show instead of the type icon. */
  picture?: string;
  statusColour?: string;
}

export function outlineRow(node: CanvasNode): OutlineRow {
  const typeTitle = TYPE_TITLES[node.type];
  const content = textOf(node.metadata.content);
  const preview = node.type === 'text' ? content || textOf(node.metadata.prompt) : (typeTitle ?? '');
  // Only inline pictures are drawn here; device files need the credentialed fetch.
  const picture = node.type === 'image' && content.startsWith('data:image/') ? content : undefined;
  return { id: node.id, title: node.title || typeTitle || UNTITLED_NODE, preview, picture, statusColour: STATUS_COLOURS[textOf(node.metadata.status)] };
}

/** Toggles one id; "全选" selects every listed node, "取消全选" clears them. */
export const toggled = (chosen: ReadonlySet<string>, id: string): Set<string> => {
  const next = new Set(chosen);
  if (!next.delete(id)) next.add(id);
  return next;
};

export const allChosen = (listed: readonly CanvasNode[], chosen: ReadonlySet<string>): boolean =>
  listed.length > 0 && listed.every((node) => chosen.has(node.id));
