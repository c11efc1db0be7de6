// The insert menu opened by typing "/": when it opens, which entries it lists, and key movement.

export type SlashKey = 'h1' | 'h2' | 'h3' | 'tl' | 'ul' | 'ol' | 'image' | 'hr' | 'table' | 'codeblock' | 'tex';

export interface SlashEntry {
  key: SlashKey;
  label: string;
  hint: string;
  group: number;
}

export const SLASH_ENTRIES: SlashEntry[] = [
  { key: 'h1', label: '一级标题', hint: 'h1', group: 0 },
  { key: 'h2', label: '二级标题', hint: 'h2', group: 0 },
  { key: 'h3', label: '三级标题', hint: 'h3', group: 0 },
  { key: 'tl', label: '任务列表', hint: 'tl', group: 1 },
  { key: 'ul', label: '无序列表', hint: 'ul', group: 1 },
  { key: 'ol', label: '有序列表', hint: 'ol', group: 1 },
  { key: 'image', label: '图片', hint: 'image', group: 2 },
  { key: 'hr', label: '分割线', hint: 'hr', group: 2 },
  { key: 'table', label: '表格', hint: 'table', group: 2 },
  { key: 'codeblock', label: '代码块', hint: 'codeblock', group: 2 },
  { key: 'tex', label: 'TeX 公式', hint: 'tex', group: 2 },
];

const TRIGGER = /(^|\s)\/([A-Za-z0-9_]*)$/;

/** The query after a "/" that starts the block or follows white space; null when no menu. */
export function slashQuery(textBeforeCursor: string): string | null {
  const match = TRIGGER.exec(textBeforeCursor);
  return match ? match[2] : null;
}

export function slashEntries(query: string): SlashEntry[] {
  const needle = query.toLowerCase();
  return SLASH_ENTRIES.filter((e) => e.label.toLowerCase().includes(needle) || e.hint.toLowerCase().includes(needle));
}

/** The next active index with wrap-around. */
export const moveActive = (index: number, delta: 1 | -1, count: number) => (count ? (index + delta + count) % count : 0);
