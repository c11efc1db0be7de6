// Resume diagnostics: ids, step names, counts and finish values only; never message or answer text.
import { readJson, type KeyValueStorage } from './storageSlot';

export const DIAG_KEY = 'agent.diag.resume';
const LIMIT = 300;

export type DiagStep = 'join' | 'fired' | 'ev' | 'finish' | 'persist' | 'answer';
export type DiagDetails = Record<string, string | number | boolean | undefined>;

export function createDiagnostics(storage: KeyValueStorage, now: () => number) {
  return (step: DiagStep, details: DiagDetails = {}): void => {
    const entry = { t: new Date(now()).toISOString(), step, ...details };
    console.info('[resume-diag]', entry);
    const list = readJson(storage, DIAG_KEY);
    const next = [...(Array.isArray(list) ? list : []), entry].slice(-LIMIT);
    try {
      storage.setItem(DIAG_KEY, JSON.stringify(next));
    } catch {
      // diagnostics are best effort
    }
  };
}

export type Diagnostics = ReturnType<typeof createDiagnostics>;
