// The file workspace's rules: kinds, sizes, sorting, search, the vector badge, address names and
// menu placement.
import type { KnowledgeFile } from '../common/records';

export type FileKind = 'image' | 'audio' | 'video' | 'doc';
export type KindFilter = FileKind | 'all';
export type SortKey = 'name' | 'time' | 'size';

export const KIND_FILTERS: [KindFilter, string][] = [
  ['all', '全部'],
  ['doc', '文档'],
  ['image', '图片'],
  ['audio', '语音'],
  ['video', '视频'],
];

const EXTENSIONS: Record<Exclude<FileKind, 'doc'>, string[]> = {
  image: ['png', 'jpg', 'jpeg', 'gif', 'webp', 'svg', 'bmp', 'ico', 'avif', 'heic'],
  audio: ['mp3', 'wav', 'ogg', 'flac', 'm4a', 'aac', 'opus'],
  video: ['mp4', 'mov', 'avi', 'mkv', 'webm', 'flv', 'wmv', 'm4v'],
};

const extensionOf = (name = '') => (name.includes('.') ? name.slice(name.lastIndexOf('.') + 1).toLowerCase() : '');

export function fileKind(file: Pick<KnowledgeFile, 'mime' | 'name'>): FileKind {
  const mime = (file.mime ?? '').toLowerCase();
  const ext = extensionOf(file.name);
  for (const kind of ['image', 'audio', 'video'] as const) {
    if (mime.startsWith(`${kind}/`) || EXTENSIONS[kind].includes(ext)) return kind;
  }
  return 'doc';
}

export const isPdf = (file: Pick<KnowledgeFile, 'mime' | 'name'>) => file.mime === 'application/pdf' || extensionOf(file.name) === 'pdf';

/** "{} B" below 1,024, then KB, MB and GB with one decimal. */
export function formatSize(bytes = 0): string {
  if (bytes < 1024) return `${bytes} B`;
  const units = ['KB', 'MB', 'GB'];
  let value = bytes / 1024;
  let unit = 0;
  while (value >= 1024 && unit < units.length - 1) {
    value /= 1024;
    unit += 1;
  }
  return `${value.toFixed(1)} ${units[unit]}`;
}

const collator = new Intl.Collator('zh-CN');
const timeOf = (file: KnowledgeFile) => Date.parse(file.created_at ?? '') || 0;

const COMPARE: Record<SortKey, (a: KnowledgeFile, b: KnowledgeFile) => number> = {
  name: (a, b) => collator.compare(a.name ?? '', b.name ?? ''),
  size: (a, b) => (b.size ?? 0) - (a.size ?? 0),
  time: (a, b) => timeOf(b) - timeOf(a),
};

export function listedFiles(files: readonly KnowledgeFile[], kind: KindFilter, search: string, sort: SortKey): KnowledgeFile[] {
  const needle = search.trim().toLowerCase();
  return files
    .filter((f) => (kind === 'all' || fileKind(f) === kind) && (!needle || (f.name ?? '').toLowerCase().includes(needle)))
    .sort(COMPARE[sort]);
}

const VECTOR_BADGES: Record<string, string> = { success: '已向量化', processing: '向量化中', failed: '向量化失败' };
const CHUNK_BADGES: Record<string, string> = { unsupported: '不支持', failed: '分块失败' };

export function vectorBadge(file: KnowledgeFile): { text: string; tooltip: string } {
  const text = VECTOR_BADGES[file.vector_status ?? ''] ?? CHUNK_BADGES[file.chunk_status ?? ''] ?? '未向量化';
  const chunks = file.chunks ? ` · ${file.chunks} 块` : '';
  return { text, tooltip: `分块:${file.chunk_status || '未'} · 向量:${file.vector_status || '未'}${chunks}` };
}

/** The last path part of an address without its query, else "download". */
export function urlFileName(address: string): string {
  try {
    const last = new URL(address).pathname.split('/').pop() ?? '';
    return decodeURIComponent(last) || 'download';
  } catch {
    return 'download';
  }
}

export const isWebAddress = (address: string) => {
  try {
    return ['http:', 'https:'].includes(new URL(address).protocol);
  } catch {
    return false;
  }
};

/** A context menu kept inside the window. */
export function clampMenu(point: { x: number; y: number }, menuHeight: number, window: { width: number; height: number }) {
  return {
    left: Math.max(0, Math.min(point.x, window.width - 162)),
    top: Math.max(0, Math.min(point.y, window.height - menuHeight - 16)),
  };
}

/** The files a context menu acts on: every selected one when the clicked file is selected. */
export const menuTargets = (clicked: string, selected: ReadonlySet<string>) => (selected.has(clicked) ? [...selected] : [clicked]);

export function dateOnly(value?: string): string {
  const time = Date.parse(value ?? '');
  if (!time) return '';
  const d = new Date(time);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
}
