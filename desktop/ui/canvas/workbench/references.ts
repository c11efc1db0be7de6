// Reference files of the workbenches: kind, byte limits, room per group, audio lengths, order.

export type ReferenceKind = 'image' | 'video' | 'audio';

const MB = 1024 * 1024;

export const REFERENCE_LIMITS: Record<ReferenceKind, { count: number; bytes: number; tooBig: string }> = {
  image: { count: 9, bytes: 30 * MB, tooBig: '已忽略超过 30MB 的参考图' },
  video: { count: 3, bytes: 200 * MB, tooBig: '已忽略超过 200MB 的参考视频' },
  audio: { count: 3, bytes: 15 * MB, tooBig: '已忽略超过 15MB 的参考音频' },
};

export const REFERENCE_ACCEPT = 'image/*,video/mp4,video/quicktime,audio/mpeg,audio/wav,audio/x-wav,.mp3,.wav';
export const UNSUPPORTED_TEXT = '已忽略不支持的参考资产，请使用图片、mp4/mov 视频或 mp3/wav 音频';
export const AUDIO_LENGTH_TEXT = '已忽略不符合时长要求的参考音频：单个 2-15 秒，总时长不超过 15 秒';

export interface FileFacts {
  name: string;
  type: string;
  size: number;
}

/** Images of any kind, mp4/mov videos and mp3/wav audio, by type or, failing that, by extension. */
export function referenceKind(file: FileFacts): ReferenceKind | null {
  const type = file.type.toLowerCase();
  const extension = /\.([a-z0-9]+)$/i.exec(file.name)?.[1]?.toLowerCase() ?? '';
  if (type.startsWith('image/')) return 'image';
  if (type === 'video/mp4' || type === 'video/quicktime' || (!type && (extension === 'mp4' || extension === 'mov'))) return 'video';
  if (['audio/mpeg', 'audio/mp3', 'audio/wav', 'audio/x-wav', 'audio/wave'].includes(type) || ((!type || type.startsWith('audio/')) && (extension === 'mp3' || extension === 'wav'))) return 'audio';
  return null;
}

export interface Intake<T> {
  accepted: Record<ReferenceKind, T[]>;
  messages: string[];
}

/** Sorts new files by kind before anything is read: unsupported ones and those over the byte limits are dropped with their message. */
export function sortReferences<T extends FileFacts>(files: readonly T[]): Intake<T> {
  const accepted: Record<ReferenceKind, T[]> = { image: [], video: [], audio: [] };
  const messages = new Set<string>();
  for (const file of files) {
    const kind = referenceKind(file);
    if (!kind) messages.add(UNSUPPORTED_TEXT);
    else if (file.size > REFERENCE_LIMITS[kind].bytes) messages.add(REFERENCE_LIMITS[kind].tooBig);
    else accepted[kind].push(file);
  }
  return { accepted, messages: [...messages] };
}

/** As many of `added` as the group still has room for beside the `held` ones. */
export const withinRoom = <T>(kind: ReferenceKind, held: number, added: readonly T[]): T[] => added.slice(0, Math.max(0, REFERENCE_LIMITS[kind].count - held));

export const AUDIO_MIN_MS = 2000;
export const AUDIO_MAX_MS = 15000;

/** In order: a clip under 2 s or over 15 s, or one that would bring the total over 15 s, is dropped. */
export function filterAudioByLength<T extends { durationMs: number }>(held: readonly { durationMs: number }[], added: readonly T[]): { kept: T[]; dropped: boolean } {
  let total = held.reduce((sum, clip) => sum + clip.durationMs, 0);
  const kept: T[] = [];
  for (const clip of added) {
    const fits = clip.durationMs >= AUDIO_MIN_MS && clip.durationMs <= AUDIO_MAX_MS && total + clip.durationMs <= AUDIO_MAX_MS;
    if (!fits) continue;
    total += clip.durationMs;
    kept.push(clip);
  }
  return { kept, dropped: kept.length < added.length };
}

/** The list with the item of `id` swapped with its neighbour; unchanged at either end or when absent. */
export function moveById<T extends { id: string }>(items: readonly T[], id: string, step: -1 | 1): T[] {
  const list = [...items];
  const at = list.findIndex((item) => item.id === id);
  const to = at + step;
  if (at < 0 || to < 0 || to >= list.length) return list;
  [list[at], list[to]] = [list[to], list[at]];
  return list;
}

/** A reference as a record keeps it: without the file held for the page. */
export const withoutBlob = <T extends { blob?: Blob }>({ blob: _blob, ...reference }: T): Omit<T, 'blob'> => reference;
