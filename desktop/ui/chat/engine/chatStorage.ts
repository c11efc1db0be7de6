// What is cleared on sign-out: unsent question answers, the resume diagnostics and the workspace
// sync snapshots. The pending
// store is kept: it is scoped by identity and holds messages not yet stored.
import { DIAG_KEY } from './diagnostics';
import type { KeyValueStorage } from './storageSlot';
import { clearSnapshots } from '../workspace/snapshots';

export const INTERRUPT_DRAFT_PREFIX = 'agent.chat.interruptDraft.';

export function clearOnSignOut(storage: KeyValueStorage & { key?(i: number): string | null; length?: number }): void {
  storage.removeItem(DIAG_KEY);
  clearSnapshots(storage);
  const keys: string[] = [];
  for (let i = 0; i < (storage.length ?? 0); i++) {
    const key = storage.key?.(i);
    if (key?.startsWith(INTERRUPT_DRAFT_PREFIX)) keys.push(key);
  }
  for (const key of keys) storage.removeItem(key);
}
