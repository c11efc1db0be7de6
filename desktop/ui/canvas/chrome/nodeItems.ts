// The floating bar's items for nodes other than pictured images, in bar order.
import type { CanvasNode } from '../documents/types';

export interface BarItem {
  id: string;
  label: string;
  title: string;
}

const MEDIA = new Set(['image', 'video', 'audio']);
const DOWNLOAD_TITLES: Record<string, string> = { image: '下载图片', video: '下载视频', audio: '下载音频' };

export const hasContent = (node: CanvasNode): boolean => typeof node.metadata.content === 'string' && node.metadata.content !== '';

/** An image node with a picture uses the quick tools instead. */
export const usesQuickTools = (node: CanvasNode): boolean => node.type === 'image' && hasContent(node);

export function nodeBarItems(node: CanvasNode): BarItem[] {
  const { type } = node;
  const filled = hasContent(node);
  const media = MEDIA.has(type);
  const items: (BarItem | false)[] = [
    { id: 'info', label: '信息', title: '查看节点信息' },
    { id: 'delete', label: '删除', title: '移除节点' },
    node.metadata.status === 'error' && { id: 'retry', label: '重试', title: '重新生成' },
    (((type === 'image' || type === 'video') && filled) || type === 'text') && { id: 'saveAsset', label: '存资产', title: '加入我的资产' },
    media && filled && { id: 'download', label: '下载', title: DOWNLOAD_TITLES[type] },
    (type === 'text' || (type === 'image' && filled) || type === 'video') && { id: 'edit', label: '编辑', title: '编辑' },
    type === 'text' && { id: 'editText', label: '编辑文字', title: '编辑文本' },
    type === 'text' && { id: 'generate', label: '生成', title: '生成下游产出(图/视频/音频由下游节点决定)' },
    media && !filled && !node.metadata.autoPlaceholder && { id: 'generate', label: '生成', title: '从上游生成本节点' },
    type === 'config' && { id: 'config', label: '生成配置', title: '生成配置' },
    type === 'text' && { id: 'decreaseFont', label: '缩小', title: '减小字号' },
    type === 'text' && { id: 'increaseFont', label: '放大', title: '增大字号' },
    type === 'image' && !filled && { id: 'uploadImage', label: '上传图片', title: '上传图片' },
    type === 'video' && filled && { id: 'tailFrameNextShot', label: '接下一镜', title: '取尾帧作为下一镜首帧参考图(尾帧续镜)' },
    type === 'video' && { id: 'uploadVideo', label: filled ? '替换视频' : '上传视频', title: filled ? '替换视频' : '上传视频' },
    type === 'audio' && { id: 'uploadAudio', label: filled ? '替换音频' : '上传音频', title: filled ? '替换音频' : '上传音频' },
    (type === 'image' || type === 'video') && { id: 'importResource', label: '资源库', title: '从资源库选择' },
  ];
  return items.filter((item): item is BarItem => item !== false);
}

export const FONT_MIN = 10;
export const FONT_MAX = 32;

/** Text font size after a step of ±2, kept within 10…32. */
export const steppedFont = (current: unknown, step: 2 | -2): number => {
  const size = typeof current === 'number' && Number.isFinite(current) ? current : 14;
  return Math.min(FONT_MAX, Math.max(FONT_MIN, size + step));
};
