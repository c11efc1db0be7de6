// `file:` references a finished reply points at, and their records fetched once per page.
import { api } from '../../shell/api';
import { isRecord } from '../engine/types';

export const MAX_REFERENCES = 4;

export interface FileRecord {
  id: string;
  name: string;
  mime: string;
}

/** File ids referenced in the text (images in markdown are media already), first four, each once. */
export function referencedFileIds(body: string, media: string[] = []): string[] {
  const withoutImages = body.replace(/!\[[^\]]*\]\([^)]*\)/g, '');
  const known = new Set(media.map((source) => source.replace(/^file:/, '')));
  const ids: string[] = [];
  for (const match of withoutImages.matchAll(/file(?:-ref)?:([A-Za-z0-9_-]+)/g)) {
    const id = match[1];
    if (!known.has(id) && !ids.includes(id)) ids.push(id);
  }
  return ids.slice(0, MAX_REFERENCES);
}

// One request per id for the page's life; a failed one is not retried.
const records = new Map<string, Promise<FileRecord | null>>();

function readRecord(id: string, value: unknown): FileRecord | null {
  const record = isRecord(value) && isRecord(value.file) ? value.file : value;
  if (!isRecord(record)) return null;
  return { id, name: typeof record.name === 'string' ? record.name : id, mime: typeof record.mime === 'string' ? record.mime : '' };
}

export function fileRecord(id: string): Promise<FileRecord | null> {
  let found = records.get(id);
  if (!found) {
    found = api.getFile(id).then(
      (value) => readRecord(id, value),
      () => null,
    );
    records.set(id, found);
  }
  return found;
}

export function forgetFileRecords(): void {
  records.clear();
}
