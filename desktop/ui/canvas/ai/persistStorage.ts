import type { StateStorage } from 'zustand/middleware';

const PROBE_KEY = '__ic_probe';

function localStorageWorks(): boolean {
  try {
    // straight to localStorage: the guarded helpers swallow the very failure this looks for
    localStorage.setItem(PROBE_KEY, '1');
    localStorage.removeItem(PROBE_KEY);
    return true;
  } catch {
    return false;
  }
}

function memoryStorage(): StateStorage {
  const values = new Map<string, string>();
  return {
    getItem: (name) => values.get(name) ?? null,
    setItem: (name, value) => void values.set(name, value),
    removeItem: (name) => void values.delete(name),
  };
}

/** Local storage when the page may use it, else a map for the page's lifetime. */
export function canvasStateStorage(): StateStorage {
  if (!localStorageWorks()) return memoryStorage();
  return {
    getItem: (name) => localStorage.getItem(name),
    setItem: (name, value) => {
      try {
        localStorage.setItem(name, value);
      } catch {
        // quota reached: the record stays in memory for this page
      }
    },
    removeItem: (name) => localStorage.removeItem(name),
  };
}

/** A record key per device user: "<base>::u<id>", or the bare key before anyone signs in. */
export const accountKey = (base: string, userId: string | null | undefined): string =>
  userId ? `${base}::u${userId}` : base;
