// What one press of send on the home composer does before any device call.
import { cutCodePoints } from '../shared/text/cutCodePoints';
import { resolveMention, type Mention } from './mention';

export const TITLE_LENGTH = 24;
export const NEW_CONVERSATION = '新对话';
export const MIXED_TITLE = '文档需单独发送';
export const MIXED_BODY = '文档不能和图片、视频一起发送，请先移除其中一类。';
export const SESSION_FAILED = '首页会话创建失败';
export const SEND_FAILED = '发送失败';
export const SEND_FAILED_BODY = '暂时无法创建会话，请稍后重试。';

export interface HomeDraftFacts {
  text: string;
  mention?: Mention;
  /** Names and kinds of the attachments, images included, in order. */
  files: { name: string; kind: 'image' | 'video' | 'document' }[];
  busy: boolean;
}

export type HomeSendPlan = { kind: 'nothing' } | { kind: 'mixed' } | { kind: 'send'; text: string; title: string; agentId?: string };

export function sessionTitleFor(text: string, files: HomeDraftFacts['files']): string {
  return cutCodePoints(text || files[0]?.name || NEW_CONVERSATION, TITLE_LENGTH);
}

export function planHomeSend(draft: HomeDraftFacts): HomeSendPlan {
  const { text, agentId } = resolveMention(draft.text, draft.mention);
  if (draft.busy || (!text && draft.files.length === 0)) return { kind: 'nothing' };
  const documents = draft.files.some((f) => f.kind === 'document');
  const media = draft.files.some((f) => f.kind !== 'document');
  if (documents && media) return { kind: 'mixed' };
  return { kind: 'send', text, title: sessionTitleFor(text, draft.files), agentId };
}

/** Stage scale of the studio layout. */
export const stageScale = (width: number, height: number) => (width >= 768 ? Math.min(1.3, Math.max(1, Math.min(width / 1440, height / 900))) : 1);

const HOME_IMAGE_EXTENSIONS = ['jpg', 'jpeg', 'png', 'gif', 'webp', 'bmp', 'avif', 'heic', 'heif', 'svg', 'tif', 'tiff'];

/** On the home composer an image (20 MiB limit) needs both an image extension and an image type. */
export function isHomeImage({ name, mime }: { name: string; mime: string }): boolean {
  const dot = name.lastIndexOf('.');
  return dot >= 0 && HOME_IMAGE_EXTENSIONS.includes(name.slice(dot + 1).toLowerCase()) && mime.startsWith('image/');
}
