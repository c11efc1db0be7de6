import type { CanvasNode } from '../documents/types';
import { buildSrt } from './srt';
import { hasVideo, shotLengthMs, shotsInOrder } from './shotNodes';

export interface FilmExportDeps {
  concat(fileIds: string[], name: string, subtitleSrt?: string): Promise<unknown>;
  /** Bytes of a device file. */
  fileBlob(fileId: string): Promise<Blob>;
  /** The page's save routine; false when the user cancelled. */
  save(content: Blob, name: string): Promise<boolean>;
  progress(text: string): void;
  warn(text: string): void;
}

export interface FilmExportResult {
  ok: boolean;
  message: string;
}

/** The device file behind a shot's video: a `file:` key or a device raw address. */
export function shotFileId(metadata: CanvasNode['metadata'], fromRawUrl: (url: string) => string | null): string | null {
  const key = metadata.storageKey;
  if (typeof key === 'string' && key.startsWith('file:')) return key.slice('file:'.length);
  return typeof metadata.content === 'string' ? fromRawUrl(metadata.content) : null;
}

/** The concat answer names the result as a storage key (or, from older devices, a file record). */
function resultFileId(answer: unknown): { id: string | null; subtitled: boolean } {
  const record = answer && typeof answer === 'object' ? (answer as Record<string, unknown>) : {};
  const file = record.file;
  const raw = typeof file === 'string' ? file : file && typeof file === 'object' ? (file as Record<string, unknown>).id : undefined;
  const id = typeof raw === 'string' && raw !== '' ? raw.replace(/^file:/, '') : null;
  return { id, subtitled: record.subtitled === true };
}

export const filmName = (title: string): string => `${title.trim() || '导演台'}-成片.mp4`;

const failed = (message: string): FilmExportResult => ({ ok: false, message });

/** Merges the shots with video in play order and saves the film, with the SRT beside it unless burnt in. */
export async function exportFilm(
  nodes: readonly CanvasNode[],
  title: string,
  burn: boolean,
  deps: FilmExportDeps,
  fromRawUrl: (url: string) => string | null,
): Promise<FilmExportResult> {
  const shots = shotsInOrder(nodes).filter((s) => hasVideo(s.metadata));
  if (!shots.length) return failed('还没有已生成的镜头视频');
  const srt = buildSrt(shots.map((s) => ({ subtitle: typeof s.metadata.shotSubtitle === 'string' ? s.metadata.shotSubtitle : '', durationMs: shotLengthMs(s.metadata) })));
  if (burn && srt === '') return failed('没有任何镜头填了字幕,无内容可烧录');
  const name = filmName(title);
  deps.progress(burn ? '正在合并并烧录字幕…' : shots.length > 1 ? `正在合并 ${shots.length} 个镜头…` : '正在导出…');
  try {
    const ids = shots.map((s) => shotFileId(s.metadata, fromRawUrl));
    let burnt = false;
    if (shots.length === 1 && !burn) {
      if (!ids[0]) return failed('有镜头视频还没同步到资源库,稍候再试');
      await deps.save(await deps.fileBlob(ids[0]), name);
    } else {
      if (ids.some((id) => !id)) return failed('有镜头视频还没同步到资源库,稍候再试');
      const result = resultFileId(await deps.concat(ids as string[], name, burn ? srt : undefined));
      if (!result.id) return failed('合并导出失败');
      burnt = burn && result.subtitled;
      if (burn && !burnt) deps.warn('设备端版本暂不支持烧录字幕,已导出无字幕成片;SRT 随后保存');
      await deps.save(await deps.fileBlob(result.id), name);
    }
    if (srt !== '' && !burnt) {
      await deps.save(new Blob([srt], { type: 'application/x-subrip' }), name.replace(/\.mp4$/, '.srt'));
      return { ok: true, message: '成片与字幕(SRT)已导出' };
    }
    return { ok: true, message: burnt ? '带字幕成片已导出' : '成片已导出' };
  } catch (error) {
    return failed(error instanceof Error && error.message ? error.message : '合并导出失败');
  }
}
