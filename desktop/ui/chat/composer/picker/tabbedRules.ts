// The studio composer's two-tab picker: which library files it lists and how they page, which
// cards can be chosen beside the draft and the current choice, and which local files it refuses.
import { previewKind } from '../../../shared/preview/kinds';
import { nameMatches, newestFirst, parseResources, pickKind, type ResourceFile } from '../../../shared/resourcePicker/pickerRules';
import { ROOM, type FileKind, type KindCounts } from '../rules/limits';

export const TABBED_TEXT = {
  title: '添加附件',
  subtitle: '本地：从电脑选择图片、视频或文件；资源库：选择已上传的文档、图片或视频。',
  local: '本地',
  library: '资源库',
  search: '搜索/新建',
  filter: '按类型筛选',
  emptyFiltered: '这个分类下还没有文件。',
  zone: '点击选择或拖拽文件到这里',
  zoneHint: '除音频和压缩包外的文件都可以添加，点「添加」后放进输入框',
  previous: '上一页',
  next: '下一页',
  blocked: '无法添加',
  partlyRefused: '部分文件暂不支持，没有加进来',
} as const;

export const PAGE_SIZE = 8;
const PAGE_WINDOW = 5;

export type TypeFilter = 'all' | 'image' | 'video' | 'document' | 'other';
export const TYPE_FILTERS: ReadonlyArray<[TypeFilter, string]> = [['all', '全部'], ['image', '图片'], ['video', '视频'], ['document', '文档'], ['other', '其他']];

const DOCUMENT_PREVIEWS = ['word', 'spreadsheet', 'presentation', 'pdf', 'text'];

/** The filter a file falls under: documents the preview knows, else "other". */
export function filterOf(file: Pick<ResourceFile, 'name' | 'mime'>): Exclude<TypeFilter, 'all'> {
  const kind = pickKind(file);
  if (kind === 'image' || kind === 'video') return kind;
  return DOCUMENT_PREVIEWS.includes(previewKind(file.name, file.mime)) ? 'document' : 'other';
}

/** The choice's kind of a picked file (audio and archives never get here). */
export const choiceKind = (file: Pick<ResourceFile, 'name' | 'mime'>): FileKind => {
  const kind = pickKind(file);
  return kind === 'image' || kind === 'video' ? kind : 'document';
};

const offered = (file: ResourceFile) => ['image', 'video', 'document'].includes(pickKind(file));

/** Documents, images and videos of the library, each id once, newest first, searched and filtered. */
export function tabbedResources(records: unknown, search: string, filter: TypeFilter): ResourceFile[] {
  const seen = new Set<string>();
  return parseResources(records)
    .filter((file) => offered(file) && !seen.has(file.id) && !!seen.add(file.id))
    .filter((file) => nameMatches(file, search) && (filter === 'all' || filterOf(file) === filter))
    .sort(newestFirst);
}

export const pageCount = (total: number) => Math.max(1, Math.ceil(total / PAGE_SIZE));

export const pageItems = <T>(list: T[], page: number): T[] => list.slice(page * PAGE_SIZE, (page + 1) * PAGE_SIZE);

/** Up to five page numbers (from 0) around the current one, within the pages there are. */
export function pageWindow(current: number, total: number): number[] {
  const size = Math.min(PAGE_WINDOW, total);
  const first = Math.min(Math.max(0, current - Math.floor(PAGE_WINDOW / 2)), total - size);
  return Array.from({ length: size }, (_, i) => first + i);
}

const ROOM_TEXT: Record<FileKind, string> = { image: '图片最多 9 张', video: '视频最多 1 个', document: '文档最多 5 个' };

/**
 * Why a card that is not chosen cannot be chosen now, or null when it can. Documents go alone:
 * the draft's or the choice's documents keep images and videos out and the other way round; then
 * each kind has the room the draft and the choice leave.
 */
export function blockReason(kind: FileKind, draft: KindCounts, chosen: KindCounts): string | null {
  const media = kind !== 'document';
  if (media && draft.document + chosen.document > 0) return '请先移除文档，再添加图片或视频';
  if (!media && draft.image + draft.video > 0) return '输入框已有图片或视频，需单独发送';
  if (!media && chosen.image + chosen.video > 0) return '不能和图片、视频一起发';
  if (draft[kind] + chosen[kind] >= ROOM[kind]) return ROOM_TEXT[kind];
  return null;
}

/** Local files are told apart by name, size and modification time. */
export const localKey = (file: Pick<File, 'name' | 'size' | 'lastModified'>) => `${file.name}\u0000${file.size}\u0000${file.lastModified}`;

/** Splits picked local files into the ones the tab takes and the refusal notice for the rest. */
export function sortLocal(files: File[]): { taken: File[]; refusal: string | null } {
  const refused = new Set<string>();
  const taken = files.filter((file) => {
    const kind = pickKind({ name: file.name, mime: file.type });
    if (kind === 'audio' || kind === 'archive') return !refused.add(kind);
    return true;
  });
  if (refused.size === 0) return { taken, refusal: null };
  if (taken.length > 0) return { taken, refusal: TABBED_TEXT.partlyRefused };
  const names = (['audio', 'archive'] as const).filter((k) => refused.has(k)).map((k) => (k === 'audio' ? '音频' : '压缩包'));
  return { taken, refusal: `暂不支持${names.join('和')}，没有加进来` };
}
