// Media references inside recorded content and how each one is shown.
import { parseContent, splitRaw } from './jsonView';

export interface MediaRef {
  sha256?: string;
  mime?: string;
  size?: number;
  file_id?: string;
  origin?: string;
  frame_ts_ms?: number;
  state?: string;
}

export const MEDIA_KEY = '$media';

const STATE_TEXTS: Record<string, string> = {
  dropped: '素材未保留（超出单个 10 MB 或单次 32 个上限）',
  missing: '素材未上传（上报时尚未同步到云端）',
};
export const MEDIA_FAILED_TEXT = '素材加载失败（可能已被删除或已过期）';

const ORIGINS: Record<string, string> = { user_upload: '用户上传', video_frame: '视频抽帧', generated: '模型生成', inline: '报文内嵌' };
export const originText = (origin: unknown) => ORIGINS[String(origin)] ?? '未知来源';

export type MediaSource =
  | { kind: 'text'; text: string }
  | { kind: 'file'; fileId: string }
  | { kind: 'fetch'; sha256: string; fallbackFileId?: string }
  | { kind: 'failed' };

export function mediaSource(ref: MediaRef): MediaSource {
  if (ref.state) return { kind: 'text', text: STATE_TEXTS[ref.state] ?? MEDIA_FAILED_TEXT };
  const image = (ref.mime ?? '').startsWith('image/');
  if (ref.file_id && !(image && ref.sha256)) return { kind: 'file', fileId: ref.file_id };
  if (ref.sha256) return { kind: 'fetch', sha256: ref.sha256, fallbackFileId: ref.file_id || undefined };
  return { kind: 'failed' };
}

export type MediaKind = 'image' | 'audio' | 'video' | 'other';
export function mediaKind(mime: unknown): MediaKind {
  const m = String(mime ?? '');
  if (m.startsWith('image/')) return 'image';
  if (m.startsWith('audio/')) return 'audio';
  if (m.startsWith('video/')) return 'video';
  return 'other';
}

export function asMediaRef(value: unknown): MediaRef | null {
  if (!value || typeof value !== 'object' || Array.isArray(value)) return null;
  const inner = (value as Record<string, unknown>)[MEDIA_KEY];
  return inner && typeof inner === 'object' && !Array.isArray(inner) ? (inner as MediaRef) : null;
}

/** Every media reference inside a parsed value, in document order. */
export function collectMedia(value: unknown, found: MediaRef[] = []): MediaRef[] {
  const ref = asMediaRef(value);
  if (ref) found.push(ref);
  else if (Array.isArray(value)) value.forEach((v) => collectMedia(v, found));
  else if (value && typeof value === 'object') Object.values(value).forEach((v) => collectMedia(v, found));
  return found;
}

/** Video frames in time order. */
export const videoFrames = (refs: readonly MediaRef[]) =>
  refs.filter((r) => r.origin === 'video_frame').sort((a, b) => (a.frame_ts_ms ?? 0) - (b.frame_ts_ms ?? 0));

/** Media referenced by a raw message's body: its JSON, or each event's data. */
export function rawMedia(raw: unknown): MediaRef[] {
  if (typeof raw !== 'string') return [];
  const { body } = splitRaw(raw);
  const values = /^data:/m.test(body)
    ? body.split(/\r?\n/).flatMap((line) => (line.startsWith('data:') ? [parseContent(line.slice(5).trim())] : []))
    : [parseContent(body)];
  return values.flatMap((v) => collectMedia(v));
}
