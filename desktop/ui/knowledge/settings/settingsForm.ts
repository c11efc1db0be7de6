// A library's settings form: defaults until the device's record is read, the change test that
// drives the save button, number limits and tags.

export interface LibrarySettings {
  name: string;
  description: string;
  language: string;
  chunk_size: number;
  chunk_overlap: number;
  delimiter: string;
  normalize_whitespace: boolean;
  remove_urls: boolean;
  index_mode: string;
  top_k: number;
  retrieval_limit: number;
  similarity_threshold: number;
  tags: string[];
  [key: string]: unknown;
}

export const DEFAULT_SETTINGS: LibrarySettings = {
  name: '',
  description: '',
  language: 'auto',
  chunk_size: 800,
  chunk_overlap: 120,
  delimiter: '\\n\\n',
  normalize_whitespace: true,
  remove_urls: false,
  index_mode: 'quality',
  top_k: 8,
  retrieval_limit: 8,
  similarity_threshold: 0,
  tags: [],
};

export type NumberKey = 'chunk_size' | 'chunk_overlap' | 'top_k' | 'retrieval_limit' | 'similarity_threshold';

export interface NumberField {
  key: NumberKey;
  label: string;
  min: number;
  max?: number;
  step: number;
}

export const CHUNK_FIELDS: NumberField[] = [
  { key: 'chunk_size', label: '分段最大长度', min: 100, max: 4000, step: 1 },
  { key: 'chunk_overlap', label: '分段重叠长度', min: 0, step: 1 },
];

export const RETRIEVAL_FIELDS: NumberField[] = [
  { key: 'top_k', label: 'Top K', min: 1, max: 20, step: 1 },
  { key: 'retrieval_limit', label: '默认检索条数', min: 1, max: 20, step: 1 },
  { key: 'similarity_threshold', label: '最低相似度', min: 0, max: 1, step: 0.05 },
];

/** The device's record over the defaults; a missing or malformed reply leaves the defaults. */
export function readSettings(reply: unknown): LibrarySettings {
  if (!reply || typeof reply !== 'object' || Array.isArray(reply)) return DEFAULT_SETTINGS;
  const record = { ...DEFAULT_SETTINGS, ...(reply as Record<string, unknown>) } as LibrarySettings;
  return { ...record, tags: Array.isArray(record.tags) ? record.tags.filter((t) => typeof t === 'string') : [] };
}

export const isChanged = (form: LibrarySettings, saved: LibrarySettings) => JSON.stringify(form) !== JSON.stringify(saved);

/** What the field's own constraint validation would say: a number, inside its range, on its step. */
export function isValidNumber(field: NumberField, value: unknown): boolean {
  if (typeof value !== 'number' || !Number.isFinite(value)) return false;
  if (value < field.min || (field.max !== undefined && value > field.max)) return false;
  const steps = (value - field.min) / field.step;
  return Math.abs(steps - Math.round(steps)) < 1e-9;
}

export const numbersValid = (form: LibrarySettings) =>
  [...CHUNK_FIELDS, ...RETRIEVAL_FIELDS].every((field) => isValidNumber(field, form[field.key]));

/** The tags with the trimmed text added, when it is not blank and not there yet. */
export function addTag(tags: readonly string[], text: string): string[] {
  const tag = text.trim();
  return !tag || tags.includes(tag) ? [...tags] : [...tags, tag];
}

/** A similarity of 0 to 1 as a whole percentage. */
export const similarityPercent = (similarity: unknown) =>
  `${Math.round((typeof similarity === 'number' && Number.isFinite(similarity) ? similarity : 0) * 100)}%`;
