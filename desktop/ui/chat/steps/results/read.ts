// What the result renderers read from a tool result (an object or JSON text of one); null when
// the result does not have the shape, so the row falls back to text.
import { isRecord } from '../../engine/types';
import { resultObject } from '../resultText';

const text = (value: unknown) => (typeof value === 'string' ? value : '');

const parsedValue = (result: unknown): unknown => {
  if (typeof result !== 'string') return result;
  try {
    return JSON.parse(result) as unknown;
  } catch {
    return null;
  }
};

export interface Citation {
  title: string;
  score: string;
  snippet: string;
  source: string;
}

export function readCitations(result: unknown): { summary: string; citations: Citation[] } | null {
  const record = resultObject(result);
  if (!record || !Array.isArray(record.citations)) return null;
  const citations = record.citations.filter(isRecord).map((entry, index) => ({
    title: text(entry.title) || text(entry.source) || `片段 ${index + 1}`,
    score: typeof entry.score === 'number' && Number.isFinite(entry.score) ? entry.score.toFixed(2) : '',
    snippet: text(entry.snippet),
    source: text(entry.source),
  }));
  return { summary: text(record.summary), citations };
}

/** Without a citation list: the summary, else the raw JSON. */
export function citationFallback(result: unknown): string {
  const summary = text(resultObject(result)?.summary);
  if (summary) return summary;
  return typeof result === 'string' ? result : JSON.stringify(result ?? null, null, 2);
}

export interface WebPreview {
  url: string;
  title: string;
  status: string;
  excerpt: string;
}

const PAGE_EXCERPT = 300;

export function readWebPreview(result: unknown): WebPreview {
  const record = resultObject(result) ?? {};
  const url = text(record.url);
  const plain = text(record.text).replace(/<[^>]*>/g, ' ').replace(/\s+/g, ' ').trim();
  const status = record.status === undefined || record.status === null ? '' : String(record.status);
  return { url, title: text(record.title) || url || '网页', status, excerpt: Array.from(plain).slice(0, PAGE_EXCERPT).join('') };
}

export interface Table {
  columns: string[];
  rows: Record<string, unknown>[];
}

export function readTable(result: unknown): Table | null {
  const rows = resultObject(result)?.rows;
  if (!Array.isArray(rows) || rows.length === 0 || !isRecord(rows[0])) return null;
  const records = rows.filter(isRecord);
  return { columns: Object.keys(records[0]), rows: records };
}

/** A table cell: text as is, other values as JSON. */
export const cellText = (value: unknown): string => (value === undefined || value === null ? '' : typeof value === 'string' ? value : JSON.stringify(value));

export interface Bar {
  label: string;
  value: number;
  /** Share of the row's width, in per cent. */
  width: number;
}

const BAR_SPAN = 70;

export function readChart(result: unknown): Bar[] | null {
  const record = resultObject(result);
  if (!record) return null;
  let pairs: { label: string; value: unknown }[] = [];
  if (Array.isArray(record.data)) pairs = record.data.filter(isRecord).map((entry) => ({ label: text(entry.label) || text(entry.name), value: entry.value }));
  else if (Array.isArray(record.labels) && Array.isArray(record.values)) {
    const values = record.values as unknown[];
    pairs = record.labels.map((label, index) => ({ label: cellText(label), value: values[index] }));
  }
  const bars = pairs.filter((pair): pair is { label: string; value: number } => typeof pair.value === 'number' && Number.isFinite(pair.value));
  if (bars.length === 0) return null;
  const max = Math.max(1, ...bars.map((bar) => bar.value));
  return bars.map((bar) => ({ ...bar, width: Math.max(0, (bar.value / max) * BAR_SPAN) }));
}

export type DiffLine = { text: string; change: 'added' | 'removed' | 'same' };

export function readDiff(diff: string): DiffLine[] {
  return diff.split('\n').map((line) => ({ text: line, change: line.startsWith('+') ? 'added' : line.startsWith('-') ? 'removed' : 'same' }));
}

export interface SearchLink {
  url: string;
  title: string;
  snippet: string;
}

export function readSearchLinks(result: unknown): SearchLink[] | null {
  const value = parsedValue(result);
  const list = Array.isArray(value) ? value : isRecord(value) ? (value.results ?? value.hits) : null;
  if (!Array.isArray(list)) return null;
  return list.filter(isRecord).map((entry) => ({
    url: text(entry.url),
    title: text(entry.title) || text(entry.url),
    snippet: text(entry.snippet) || text(entry.content),
  }));
}

/** An image result's source, web addresses only. */
export function readImage(result: unknown): { src: string; alt: string } | null {
  const record = resultObject(result);
  const src = [record?.url, record?.image, record?.src].find((value): value is string => typeof value === 'string' && /^https?:\/\//i.test(value));
  return src ? { src, alt: text(record?.alt) || 'image' } : null;
}
