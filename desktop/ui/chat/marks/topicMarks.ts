// A per-topic mark kept in local storage as one JSON object (topic id → value). Every write re-reads
// the key so marks from other windows survive, and only the newest `limit` topics are kept.
import { readStoredObject, writeStored } from '../../shell/session';

export const DEFAULT_MARK_LIMIT = 500;

export function readMark(key: string, topicId: string): unknown {
  const marks = readStoredObject(key);
  return Object.prototype.hasOwnProperty.call(marks, topicId) ? marks[topicId] : undefined;
}

export function writeMark(key: string, topicId: string, value: unknown, limit = DEFAULT_MARK_LIMIT): void {
  const marks = readStoredObject(key);
  delete marks[topicId];
  marks[topicId] = value;
  writeStored(key, JSON.stringify(Object.fromEntries(Object.entries(marks).slice(-limit))));
}
