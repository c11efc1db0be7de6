// Edits and names behind the node menus and the floating bar.
import type { NewAsset } from '../assets/assetStore';
import type { CanvasNode, NodeMetadata } from '../documents/types';
import { hasContent } from './nodeItems';

/** What "清空内容" removes: the content and everything describing or derived from it. */
const CONTENT_FIELDS = ['content', 'storageKey', 'mimeType', 'naturalWidth', 'naturalHeight', 'bytes', 'duration', 'status', 'errorDetails', 'inputFingerprint', 'runState'];

export function clearedMetadata(meta: NodeMetadata): NodeMetadata {
  const next = { ...meta };
  for (const field of CONTENT_FIELDS) delete next[field];
  return next;
}

export const canClear = (node: CanvasNode): boolean => !!node.metadata.content || !!node.metadata.storageKey;

const PARAM_TYPES = new Set(['image', 'video', 'audio']);
const OUTPUT_TYPES = new Set(['image', 'video', 'audio', 'text']);
export const canMarkParam = (node: CanvasNode): boolean => PARAM_TYPES.has(node.type);
export const canMarkOutput = (node: CanvasNode): boolean => OUTPUT_TYPES.has(node.type);

const AUDIO_EXTENSIONS = new Set(['wav', 'opus', 'aac', 'flac', 'pcm']);
const IMAGE_EXTENSIONS: Record<string, string> = { 'image/jpeg': 'jpg', 'image/png': 'png', 'image/webp': 'webp', 'image/gif': 'gif' };

/** The media type of the node's picture or sound: its own field, else the data URL's. */
function mediaType(node: CanvasNode): string {
  if (typeof node.metadata.mimeType === 'string' && node.metadata.mimeType) return node.metadata.mimeType.toLowerCase();
  const match = /^data:([^;,]+)/.exec(node.metadata.content ?? '');
  return match ? match[1].toLowerCase() : '';
}

/** "canvas-{type}-{id}.{ext}": video mp4, audio by its type else mp3, image by its data type else png. */
export function downloadName(node: CanvasNode): string {
  const type = mediaType(node);
  let ext = 'png';
  if (node.type === 'video') ext = 'mp4';
  else if (node.type === 'audio') {
    const sub = type.split('/')[1]?.replace(/^x-/, '') ?? '';
    ext = AUDIO_EXTENSIONS.has(sub) ? sub : 'mp3';
  } else ext = IMAGE_EXTENSIONS[type] ?? 'png';
  return `canvas-${node.type}-${node.id}.${ext}`;
}

/** The title "存资产" gives a text node: its prompt's first 24 characters. */
export const textAssetTitle = (node: CanvasNode): string => {
  const prompt = (node.metadata.prompt ?? '').trim();
  return prompt ? [...prompt].slice(0, 24).join('') : '画布文本';
};

/** "无限画布 {n}" for the next new canvas. */
export const nextCanvasTitle = (count: number): string => `无限画布 ${count + 1}`;

/** The asset "存资产" makes of a node, or null when it has nothing to keep. */
export function nodeAsset(node: CanvasNode): NewAsset | null {
  const meta = node.metadata;
  const base = { coverUrl: '', tags: [], source: 'Canvas', metadata: { source: 'canvas', nodeId: node.id, prompt: meta.prompt ?? '' } };
  if (node.type === 'text') {
    const text = typeof meta.content === 'string' && meta.content.trim() ? meta.content : (meta.prompt ?? '');
    return text.trim() ? { ...base, kind: 'text', title: textAssetTitle(node), data: { content: text } } : null;
  }
  if (!hasContent(node) && !meta.storageKey) return null;
  const data = { storageKey: meta.storageKey, ...(meta.storageKey ? {} : { dataUrl: meta.content }), mimeType: meta.mimeType };
  return node.type === 'video' ? { ...base, kind: 'video', title: '画布视频', data } : { ...base, kind: 'image', title: '画布图片', data };
}

