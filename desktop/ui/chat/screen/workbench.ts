// Which workbench app an agent opens, and the videos of a conversation handed to the video editor.
import type { ChatMessage } from '../engine';
import { fileRefsInText } from '../engine/mediaRefs';
import { fileKind } from '../composer/rules/limits';

export interface Workbench {
  slug: string;
  missingTitle: string;
  missingText: string;
}

export const WORKBENCH_TITLE = '打开工作台';
export const VIDEO_EDITOR_AGENT = 'video-editor';
const MAX_VIDEOS = 20;

export const WORKBENCHES: Record<string, Workbench> = {
  [VIDEO_EDITOR_AGENT]: {
    slug: 'video-edit-assistant',
    missingTitle: '还没装剪辑工作台',
    missingText: '去应用市场装上「AI 剪辑」，就能在时间轴上亲手调整成片。',
  },
  'image-designer': {
    slug: 'image-generation-assistant',
    missingTitle: '还没装图片工作台',
    missingText: '去应用市场装上「内容创作」，就能自己挑模板、上传商品图出图。',
  },
};

const fileId = (ref: string) => ref.replace(/^file:/, '');

const isVideo = (attachment: { name?: string; mime?: string; kind?: string }) =>
  attachment.kind === 'video' || fileKind({ name: attachment.name ?? '', mime: attachment.mime ?? '' }) === 'video';

function renderedRefs(message: ChatMessage): string[] {
  return (message.tools ?? [])
    .filter((step) => step.name === 'render_visual' && step.status === 'success')
    .flatMap((step) => fileRefsInText(typeof step.result === 'string' ? step.result : JSON.stringify(step.result)));
}

/** File ids of the conversation's videos in order of appearance, unique, the last 20. */
export function conversationVideoIds(messages: ChatMessage[]): string[] {
  const notVideo = new Set<string>();
  const found: string[] = [];
  for (const message of messages) {
    for (const attachment of message.attachments ?? []) {
      const id = attachment.file_id ?? '';
      if (!id) continue;
      if (isVideo(attachment)) found.push(id);
      else notVideo.add(id);
    }
    found.push(...fileRefsInText(message.content ?? '').map(fileId));
    found.push(...(message.generatedVideos ?? []).filter((ref) => ref.startsWith('file:')).map(fileId));
    found.push(...renderedRefs(message).map(fileId));
  }
  const unique = [...new Set(found)].filter((id) => !notVideo.has(id));
  return unique.slice(-MAX_VIDEOS);
}

/** The parameters the workbench app opens with. */
export function workbenchParams(agentId: string, topic: { id: string; title?: string } | undefined, messages: ChatMessage[]): Record<string, string> | null {
  if (agentId !== VIDEO_EDITOR_AGENT || !topic) return null;
  return { topic: topic.id, title: topic.title ?? '', videos: conversationVideoIds(messages).join(',') };
}
