// The per-turn attachment rules: sizes, no documents beside images or videos, video length and
// the count per kind. Each rule that rejects something yields its notice.

export type FileKind = 'image' | 'video' | 'document';

export interface Candidate {
  name: string;
  mime: string;
  /** Bytes; unknown sizes pass the size rule. */
  size?: number;
  /** Seconds; unknown lengths pass. */
  duration?: number;
}

export interface Notice {
  title: string;
  text: string;
}

const MIB = 1024 * 1024;
export const IMAGE_MAX_BYTES = 20 * MIB;
export const FILE_MAX_BYTES = 50 * MIB;
export const VIDEO_MAX_SECONDS = 60;
export const ROOM: Record<FileKind, number> = { image: 9, video: 1, document: 5 };

const IMAGE_EXT = ['png', 'jpg', 'jpeg', 'gif', 'webp', 'svg', 'bmp', 'ico', 'avif', 'heic'];
const VIDEO_EXT = ['mp4', 'mov', 'avi', 'mkv', 'webm', 'flv', 'wmv', 'm4v'];

export const extensionOf = (name: string) => (name.includes('.') ? name.split('.').pop()!.toLowerCase() : '');

export function fileKind({ name, mime }: Pick<Candidate, 'name' | 'mime'>): FileKind {
  const ext = extensionOf(name);
  if (mime.startsWith('image/') || IMAGE_EXT.includes(ext)) return 'image';
  if (mime.startsWith('video/') || VIDEO_EXT.includes(ext)) return 'video';
  return 'document';
}

/** Which files the 20 MiB image limit applies to. */
export type ImageRule = (file: Pick<Candidate, 'name' | 'mime'>) => boolean;
export const imageByMime: ImageRule = (file) => file.mime.startsWith('image/');

const MIX_TITLE = '文档需单独发送';
const COUNT_TEXT: Record<FileKind, string> = { image: '图片最多可添加 9 张', video: '视频最多可添加 1 个', document: '文档最多可添加 5 个' };

export type KindCounts = Record<FileKind, number>;

export const countKinds = (kinds: FileKind[]): KindCounts =>
  kinds.reduce((counts, kind) => ({ ...counts, [kind]: counts[kind] + 1 }), { image: 0, video: 0, document: 0 } as KindCounts);

/** Keeps what fits the room left beside `held`, in order; names the kinds that overflowed. */
export function applyRoom<T extends Candidate>(files: T[], held: KindCounts): { kept: T[]; notice?: Notice } {
  const used = { ...held };
  const overflowed = new Set<FileKind>();
  const kept = files.filter((file) => {
    const kind = fileKind(file);
    if (used[kind] >= ROOM[kind]) return !overflowed.add(kind);
    used[kind]++;
    return true;
  });
  if (overflowed.size === 0) return { kept };
  const parts = (['image', 'video', 'document'] as FileKind[]).filter((k) => overflowed.has(k)).map((k) => COUNT_TEXT[k]);
  return { kept, notice: { title: '附件数量已达上限', text: `${parts.join('，')}，超出的未添加。` } };
}

/** The size, mixing and count rules; video length when lengths are known. */
export function admit<T extends Candidate>(files: T[], held: KindCounts, isImage: ImageRule = imageByMime): { accepted: T[]; notices: Notice[] } {
  const notices: Notice[] = [];
  const sized = files.filter((file) => file.size === undefined || file.size <= (isImage(file) ? IMAGE_MAX_BYTES : FILE_MAX_BYTES));
  if (sized.length < files.length) notices.push({ title: '文件大小超过限制', text: '图片单个不能超过 20MB，其他文件单个不能超过 50MB，超出的文件未添加。' });

  const kinds = sized.map(fileKind);
  const newDocs = kinds.includes('document');
  const newMedia = kinds.some((k) => k !== 'document');
  const heldMedia = held.image + held.video > 0;
  if ((newDocs && newMedia) || (newDocs && heldMedia)) return { accepted: [], notices: [...notices, { title: MIX_TITLE, text: '文档不能和图片、视频一起添加，请先移除图片和视频，或单独发送文档。' }] };
  if (newMedia && held.document > 0) return { accepted: [], notices: [...notices, { title: MIX_TITLE, text: '当前已有文档，图片和视频不能和文档一起添加，请先移除文档。' }] };

  const timed = sized.filter((file) => fileKind(file) !== 'video' || file.duration === undefined || !(file.duration > VIDEO_MAX_SECONDS));
  if (timed.length < sized.length) notices.push({ title: '视频时长超限', text: '视频最长 60 秒，超出的视频未添加。' });

  const { kept, notice } = applyRoom(timed, held);
  if (notice) notices.push(notice);
  return { accepted: kept, notices };
}
