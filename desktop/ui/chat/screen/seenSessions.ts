// When the user last saw each session, shared by the windows through local storage.
import { pageStorage, readJson } from '../engine/storageSlot';
import { SEEN_KEY } from './employeeBar';
import type { SessionRow } from '../topics/sections';

export function readSeen(): Record<string, string | number> {
  const value = readJson(pageStorage(), SEEN_KEY);
  return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Record<string, string | number>) : {};
}

/** Records the sessions' current times; re-reads first so other windows' entries survive. */
export function markSeen(sessions: (SessionRow | undefined)[]): void {
  const seen = readSeen();
  for (const session of sessions) if (session) seen[session.id] = session.updated_at ?? '';
  try {
    pageStorage().setItem(SEEN_KEY, JSON.stringify(seen));
  } catch {
    // seen marks are a convenience: a full storage drops them silently
  }
}
