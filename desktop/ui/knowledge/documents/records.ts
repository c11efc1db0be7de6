export interface PageRecord {
  id: string;
  title?: string;
  content?: string;
  updated_at?: string;
  vector_status?: string;
}

export interface PageVersion {
  id: string;
  created_at?: string;
  source?: string;
}

export const SOURCE_WORDS: Record<string, string> = { auto: '自动', manual: '手动', restore: '恢复' };

export const sourceWord = (source?: string) => (source ? SOURCE_WORDS[source] ?? source : '');

/** Browser-local date and time on a 24-hour clock. */
export function time24(value?: string | number): string {
  if (value === undefined || value === '') return '';
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? '' : date.toLocaleString(undefined, { hour12: false });
}
