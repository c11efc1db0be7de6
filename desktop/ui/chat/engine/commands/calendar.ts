// Calendar blocks in a `calendar_create` result, imported once per page life.
import { isRecord } from '../types';

export interface CalendarBlock {
  filename: string;
  dataB64: string;
}

const BLOCK = /<ics-data(?:\s+filename="([^"]*)")?\s*>([A-Za-z0-9+/=\s]*)<\/ics-data>/;

/** The result text of a step: the result when text, else its `text` field. */
export function resultText(result: unknown): string {
  if (typeof result === 'string') return result;
  return isRecord(result) && typeof result.text === 'string' ? result.text : '';
}

export function findCalendarBlock(result: unknown): CalendarBlock | undefined {
  const m = BLOCK.exec(resultText(result));
  if (!m) return undefined;
  return { filename: m[1] || 'event.ics', dataB64: m[2].replace(/\s+/g, '') };
}

export type ImportIcs = (dataB64: string, filename: string) => Promise<unknown>;

/** Imports each block once for the life of the importer (one per page). */
export function createCalendarImporter(): (result: unknown, importIcs: ImportIcs) => void {
  const seen = new Set<string>();
  return (result, importIcs) => {
    const block = findCalendarBlock(result);
    if (!block) return;
    const key = `${block.filename}:${block.dataB64.slice(0, 64)}`;
    if (seen.has(key)) return;
    seen.add(key);
    void Promise.resolve()
      .then(() => importIcs(block.dataB64, block.filename))
      .catch((error) => console.warn('[calendar] import_ics failed:', error));
  };
}
