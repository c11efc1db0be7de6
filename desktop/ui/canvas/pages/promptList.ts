// Paging and filters shared by the prompt picker and the prompt centre.
import type { PromptEntry, PromptPage, PromptQuery } from './promptSource';

export const PICKER_DEBOUNCE_MS = 300;
/** More is asked when the list is scrolled within this many pixels of its end. */
export const LOAD_MORE_EDGE_PX = 160;
export const ALL = '全部';

export interface PromptListState {
  items: PromptEntry[];
  tags: string[];
  categories: string[];
  total: number;
  /** The last page loaded; 0 before the first answer. */
  page: number;
}

export const emptyList: PromptListState = { items: [], tags: [], categories: [], total: 0, page: 0 };

/** A first page replaces the list, a later one appends to it (ids already shown are not repeated). */
export function mergePage(state: PromptListState, page: number, answer: PromptPage): PromptListState {
  const base = page === 1 ? emptyList : state;
  const seen = new Set(base.items.map((item) => item.id));
  return {
    items: [...base.items, ...answer.items.filter((item) => !seen.has(item.id))],
    tags: page === 1 ? answer.tags : base.tags,
    categories: page === 1 ? answer.categories : base.categories,
    total: answer.total,
    page,
  };
}

export const hasMore = (state: PromptListState): boolean => state.page > 0 && state.items.length < state.total;

export const nearEnd = (box: { scrollTop: number; clientHeight: number; scrollHeight: number }): boolean =>
  box.scrollHeight - box.scrollTop - box.clientHeight <= LOAD_MORE_EDGE_PX;

/** "全部" clears the tags; any other tag toggles. */
export function toggleTag(tags: readonly string[], tag: string): string[] {
  if (tag === ALL) return [];
  return tags.includes(tag) ? tags.filter((t) => t !== tag) : [...tags, tag];
}

export const queryOf = (keyword: string, tags: string[], category: string, page: number): PromptQuery => ({
  keyword: keyword.trim(),
  tags,
  category: category === ALL ? '' : category,
  page,
});

export type FooterText = '加载中...' | '继续向下滚动加载更多' | '已经到底了' | null;

export function footerText(state: PromptListState, loading: boolean): FooterText {
  if (loading) return '加载中...';
  if (!state.items.length) return null;
  return hasMore(state) ? '继续向下滚动加载更多' : '已经到底了';
}

/** The text asset a prompt becomes in "我的资产". */
export function promptAsset(entry: PromptEntry) {
  return {
    kind: 'text' as const,
    title: entry.title,
    coverUrl: entry.coverUrl,
    tags: entry.tags,
    source: entry.category,
    data: { content: entry.prompt },
    metadata: { source: 'prompt-library', promptId: entry.id, githubUrl: entry.githubUrl },
  };
}
