// A per-topic mark kept in local storage as one JSON object (topic id → value). Every write re-reads
// the key so marks from other windows survive, and only the newest `limit` topics are kept.
import { readStored, writeStored } from '../../shell/session';

export const DEFAULT_MARK_LIMIT = 500;

function readAll(key: string): Record<string, unknown> {
  const text = readStored(key);
  if (!text) return {};
  try {
    const value: unknown = JSON.parse(text);
    return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
  } catch {
    return {};
  }
}

export function readMark(key: string, topicId: string): unknown {
  const marks = readAll(key);
  return Object.prototype.hasOwnProperty.call(marks, topicId) ? marks[topicId] : undefined;
}

export function writeMark(key: string, topicId: string, value: unknown, limit = DEFAULT_MARK_LIMIT): void {
  const marks = readAll(key);
  delete marks[topicId];
  marks[topicId] = value;
  writeStored(key, JSON.stringify(Object.fromEntries(Object.entries(marks).slice(-limit))));
}
