// The per-workspace file lists of the last completed syncs, in local storage.
import type { KeyValueStorage } from '../engine/storageSlot';

export const SNAPSHOTS_KEY = 'agent.workspace.snapshots';

function readAll(storage: KeyValueStorage): Record<string, unknown> {
  try {
    const value: unknown = JSON.parse(storage.getItem(SNAPSHOTS_KEY) ?? '{}');
    return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
  } catch {
    return {};
  }
}

export function readSnapshot(storage: KeyValueStorage, id: string): string[] {
  const list = readAll(storage)[id];
  return Array.isArray(list) ? list.filter((p): p is string => typeof p === 'string') : [];
}

export function writeSnapshot(storage: KeyValueStorage, id: string, paths: string[]): void {
  storage.setItem(SNAPSHOTS_KEY, JSON.stringify({ ...readAll(storage), [id]: paths }));
}

/** Another user or device must never decide deletions from these lists: the next sync only copies. */
export function clearSnapshots(storage: KeyValueStorage): void {
  storage.removeItem(SNAPSHOTS_KEY);
}
