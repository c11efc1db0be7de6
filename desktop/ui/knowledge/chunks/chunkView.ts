// The chunk viewer's rules: chunk defaults, what counts as parsed, filter and search, cut display,
// selection and which files have a text preview.
import type { KnowledgeFile } from '../common/records';

export interface Chunk {
  index: number;
  content: string;
  enabled: boolean;
  tags: string[];
}

export type ChunkFilter = 'all' | 'enabled' | 'disabled';

export const CUT_LENGTH = 220;

/** The reply's status and chunks, with a missing `enabled` as true and missing `tags` as none. */
export function readChunkReply(reply: unknown): { status: string; chunks: Chunk[] } {
  const record = (reply ?? {}) as { status?: unknown; chunks?: unknown };
  const list = Array.isArray(record.chunks) ? (record.chunks as Record<string, unknown>[]) : [];
  const chunks = list
    .filter((c) => c && typeof c.index === 'number')
    .map((c) => ({
      index: c.index as number,
      content: typeof c.content === 'string' ? c.content : '',
      enabled: c.enabled !== false,
      tags: Array.isArray(c.tags) ? c.tags.filter((t): t is string => typeof t === 'string') : [],
    }));
  return { status: typeof record.status === 'string' ? record.status : '', chunks };
}

export const isParsed = (status: string, chunks: readonly Chunk[]) => status === 'success' && chunks.length > 0;

export function visibleChunks(chunks: readonly Chunk[], filter: ChunkFilter, search: string): Chunk[] {
  const needle = search.trim().toLowerCase();
  return chunks.filter(
    (c) =>
      (filter === 'all' || (filter === 'enabled') === c.enabled) && (!needle || c.content.toLowerCase().includes(needle)),
  );
}

export const shownText = (content: string, full: boolean) =>
  full || [...content].length <= CUT_LENGTH ? content : `${[...content].slice(0, CUT_LENGTH).join('')}…`;

/** "全选": selects every visible chunk, or clears them when all are selected already. */
export function toggleVisible(selected: ReadonlySet<number>, visible: readonly Chunk[]): Set<number> {
  const next = new Set(selected);
  const all = visible.length > 0 && visible.every((c) => selected.has(c.index));
  for (const c of visible) {
    if (all) next.delete(c.index);
    else next.add(c.index);
  }
  return next;
}

const TEXT_NAMES = /\.(txt|md|csv|json|htm|html|xml)$/i;

export const hasTextPreview = (file: KnowledgeFile) => (file.mime ?? '').toLowerCase().startsWith('text/') || TEXT_NAMES.test(file.name ?? '');
