import { deviceFileId } from '../../generation/deviceRefs';

/** Only these are drawn as media; any other text in `content` shows as text. */
export function isMediaContent(content: unknown, isDeviceUrl: (text: string) => boolean = (t) => deviceFileId(t) !== null): content is string {
  if (typeof content !== 'string' || content === '') return false;
  return /^(data:|blob:|https?:)/i.test(content) || isDeviceUrl(content);
}

/** Relay addresses carry a token: keep it out of Referer headers. */
export const referrerPolicyFor = (url: string): 'no-referrer' | undefined => (/[?&]mc=/.test(url) ? 'no-referrer' : undefined);

export const UNTITLED_NODE = '未命名节点';
export const TITLE_LIMIT = 64;

/** A title edit: at most 64 characters, a blank keeps the old one. */
export const committedTitle = (draft: string, previous: string): string => {
  const trimmed = draft.trim().slice(0, TITLE_LIMIT);
  return trimmed === '' ? previous : trimmed;
};

export function imageInfo(width: unknown, height: unknown, bytes: unknown): string | null {
  if (typeof width !== 'number' || typeof height !== 'number') return null;
  const size = typeof bytes === 'number' ? formatBytes(bytes) : '';
  return `${width} x ${height}${size ? ` · ${size}` : ''}`;
}

const formatBytes = (bytes: number): string =>
  bytes >= 1048576 ? `${(bytes / 1048576).toFixed(1)} MB` : bytes >= 1024 ? `${(bytes / 1024).toFixed(1)} KB` : `${bytes} B`;

/** m:ss for the video controls. */
export const clockText = (seconds: number): string => {
  const whole = Math.max(0, Math.floor(Number.isFinite(seconds) ? seconds : 0));
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, '0')}`;
};

const RUN_STATE_TEXT: Record<string, string> = { queued: '排队中', running: '生成中', error: '已中断', skipped: '已复用' };
export const runStateText = (state: unknown): string | null => (typeof state === 'string' ? RUN_STATE_TEXT[state] ?? null : null);
