// Which device files the resource picker lists, in which order, and the texts of its footer.
import { extensionOf } from '../preview/kinds';

export interface ResourceFile {
  id: string;
  name: string;
  mime: string;
  size?: number;
  created_at?: string;
}

export type PickKind = 'image' | 'video' | 'audio' | 'archive' | 'document';

export const PICKER_TEXT = {
  title: '从资源中选择附件',
  subtitle: '当前只显示资源中的文档和图片。单击卡片选中，双击卡片预览。',
  search: '搜索资源中的文件',
  loading: '正在加载资源文件...',
  empty: '当前没有可选的资源文件。',
  added: '已添加',
  cancel: '取消',
  upload: '上传文件',
  uploadRefusedTitle: '仅支持文档和图片',
  uploadRefusedText: '附件当前只允许从资源中选择文档或图片，请移除其他类型后再试。',
  uploadFailed: '上传失败',
  uploadFailedText: '资源文件上传失败，请稍后重试。',
} as const;

const IMAGE_EXT = ['png', 'jpg', 'jpeg', 'gif', 'webp', 'svg', 'bmp', 'ico', 'avif', 'heic'];
const VIDEO_EXT = ['mp4', 'mov', 'avi', 'mkv', 'webm', 'flv', 'wmv', 'm4v'];
const AUDIO_EXT = ['mp3', 'wav', 'ogg', 'flac', 'm4a', 'aac', 'opus'];
const ARCHIVE_EXT = ['zip', 'rar', '7z', 'tar', 'gz', 'tgz', 'bz2', 'xz'];
const ARCHIVE_MIME = [
  'application/zip', 'application/x-zip-compressed', 'application/vnd.rar', 'application/x-rar-compressed', 'application/x-7z-compressed',
  'application/x-tar', 'application/gzip', 'application/x-gzip', 'application/x-bzip2', 'application/x-xz',
];

export function pickKind({ name, mime }: Pick<ResourceFile, 'name' | 'mime'>): PickKind {
  const ext = extensionOf(name);
  const type = (mime || '').toLowerCase();
  if (type.startsWith('image/') || IMAGE_EXT.includes(ext)) return 'image';
  if (type.startsWith('video/') || VIDEO_EXT.includes(ext)) return 'video';
  if (type.startsWith('audio/') || AUDIO_EXT.includes(ext)) return 'audio';
  if (ARCHIVE_MIME.includes(type) || ARCHIVE_EXT.includes(ext)) return 'archive';
  return 'document';
}

/** The plain picker offers documents (archives included) and images. */
export const offeredByPlainPicker = (file: Pick<ResourceFile, 'name' | 'mime'>) => ['image', 'document', 'archive'].includes(pickKind(file));

const createdTime = (file: ResourceFile) => {
  const time = Date.parse(file.created_at ?? '');
  return Number.isNaN(time) ? -Infinity : time;
};

/** The well-formed file records of a `GET /api/files` answer (a list, or an object holding `files`). */
export function parseResources(records: unknown): ResourceFile[] {
  const list = Array.isArray(records) ? records : Array.isArray((records as { files?: unknown })?.files) ? (records as { files: unknown[] }).files : [];
  return list
    .filter((r): r is Record<string, unknown> => !!r && typeof r === 'object' && (typeof r.id === 'string' || typeof r.id === 'number'))
    .map((r) => ({
      id: String(r.id),
      name: typeof r.name === 'string' ? r.name : String(r.id),
      mime: typeof r.mime === 'string' ? r.mime : '',
      size: typeof r.size === 'number' ? r.size : undefined,
      created_at: typeof r.created_at === 'string' ? r.created_at : undefined,
    }));
}

export const newestFirst = (a: ResourceFile, b: ResourceFile) => createdTime(b) - createdTime(a);

export const nameMatches = (file: ResourceFile, search: string) => {
  const wanted = search.trim().toLowerCase();
  return !wanted || file.name.toLowerCase().includes(wanted);
};

/** The listed files: well-formed records the picker offers (all `kinds` when given), matching the search, newest first. */
export function listedResources(records: unknown, search: string, kinds?: readonly PickKind[]): ResourceFile[] {
  const offered = kinds ? (file: ResourceFile) => kinds.includes(pickKind(file)) : offeredByPlainPicker;
  return parseResources(records)
    .filter((file) => offered(file) && nameMatches(file, search))
    .sort(newestFirst);
}

export function footerText(chosen: Pick<ResourceFile, 'name' | 'mime'>[]): string {
  if (chosen.length === 0) return '已选择 0 个文件';
  const kinds = chosen.map(pickKind);
  const images = kinds.filter((k) => k === 'image').length;
  const videos = kinds.filter((k) => k === 'video').length;
  return `已选择 ${chosen.length} 个文件（图片 ${images} · 视频 ${videos} · 文件 ${chosen.length - images - videos}）`;
}

export const addLabel = (count: number) => (count > 0 ? `添加（${count}）` : '添加');
