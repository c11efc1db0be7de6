// Local storage can throw (quota, disabled storage, sandboxed frames): a failure reads as absent
// and a failed write is dropped.

function store(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

export function readStored(key: string): string | null {
  try {
    return store()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

/** A stored JSON object, or {} when absent or unreadable. */
export function readStoredObject(key: string): Record<string, unknown> {
  const text = readStored(key);
  if (!text) return {};
  try {
    const value: unknown = JSON.parse(text);
    return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
  } catch {
    return {};
  }
}

export function writeStored(key: string, value: string): void {
  try {
    store()?.setItem(key, value);
  } catch {
    // ignored: storage is best effort
  }
}

export function removeStored(key: string): void {
  try {
    store()?.removeItem(key);
  } catch {
    // ignored: storage is best effort
  }
}

/** Writes the value, or removes the key when the value is empty. */
export function writeOrRemove(key: string, value: string | null | undefined): void {
  if (value) writeStored(key, value);
  else removeStored(key);
}
