// "节点信息": the rows of the info tab and the JSON tab's text.
import type { CanvasNode } from '../documents/types';
import { UNTITLED_NODE } from '../editor/nodes/mediaContent';

const TYPE_TITLES: Record<string, string> = { text: '文本', image: '图片', video: '视频', audio: '音频', group: '组' };
const DATA_IMAGE = /^data:image\//;

/** Bytes a base64 data URL decodes to. */
export function dataUrlBytes(url: string): number {
  const comma = url.indexOf(',');
  const body = url.slice(comma + 1);
  const padding = body.endsWith('==') ? 2 : body.endsWith('=') ? 1 : 0;
  return Math.max(0, Math.floor((body.length * 3) / 4) - padding);
}

const sizeText = (bytes: number): string =>
  bytes >= 1024 * 1024 ? `${(bytes / (1024 * 1024)).toFixed(1)} MB` : bytes >= 1024 ? `${(bytes / 1024).toFixed(1)} KB` : `${bytes} B`;

export function nodeInfoRows(node: CanvasNode): [string, string][] {
  const meta = node.metadata;
  const rows: [string, string][] = [
    ['ID', node.id],
    ['名称', node.title || UNTITLED_NODE],
    ['类型', TYPE_TITLES[node.type] ?? '生成配置'],
    ['尺寸', `${Math.round(node.width)} x ${Math.round(node.height)}`],
    ['位置', `${Math.round(node.position.x)}, ${Math.round(node.position.y)}`],
    ['状态', meta.status || 'idle'],
  ];
  const batch = Array.isArray(meta.batchChildIds) ? meta.batchChildIds.length : 0;
  if (batch > 1) rows.push(['图片组', `${batch} 张`]);
  if (typeof meta.prompt === 'string' && meta.prompt) rows.push(['提示词', meta.prompt]);
  if (typeof meta.content === 'string' && DATA_IMAGE.test(meta.content)) rows.push(['图片大小', sizeText(dataUrlBytes(meta.content))]);
  if (meta.errorDetails) rows.push(['错误', meta.errorDetails]);
  return rows;
}

/** The node as indented JSON, pictures inlined as data replaced by a marker. */
export const nodeJson = (node: CanvasNode): string =>
  JSON.stringify(node, (_key, value: unknown) => (typeof value === 'string' && DATA_IMAGE.test(value) ? '[base64 image]' : value), 2);
