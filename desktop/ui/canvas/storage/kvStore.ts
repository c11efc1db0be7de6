import type { StorageBackend } from './backend';
import type { LocalFallback } from './localFallback';
import { indexKey, recordKey } from './storeNames';

export interface KvStore {
  readonly name: string;
  get<T = unknown>(key: string): Promise<T | null>;
  set<T>(key: string, value: T): Promise<T>;
  remove(key: string): Promise<void>;
  keys(): Promise<string[]>;
  length(): Promise<number>;
  clear(): Promise<void>;
  iterate<R>(callback: (value: unknown, key: string, position: number) => R | undefined): Promise<R | undefined>;
}

function parseRecord(text: unknown): unknown {
  if (typeof text !== 'string' || text === '') return null;
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
}

/** Keys of one store inside one listing of the whole app, prefix stripped, index left out. */
function storeKeys(listing: Map<string, unknown>, name: string): string[] {
  const prefix = recordKey(name, '');
  const index = indexKey(name);
  return [...listing.keys()].filter((key) => key.startsWith(prefix) && key !== index).map((key) => key.slice(prefix.length));
}

/**
 * A named store of JSON records in the device's key-value store. With `fallback`, reads and writes
 * that the device refuses go to the browser copy instead (only the main store has one).
 */
export function createKvStore(backend: StorageBackend, name: string, fallback?: LocalFallback): KvStore {
  const at = (key: string) => recordKey(name, key);

  async function get<T>(key: string): Promise<T | null> {
    try {
      const entry = await backend.kvGet(at(key));
      return (entry.found ? parseRecord(entry.value) : null) as T | null;
    } catch (error) {
      const local = fallback?.read(at(key));
      if (local === undefined || local === null) throw error;
      return parseRecord(local) as T | null;
    }
  }

  async function set<T>(key: string, value: T): Promise<T> {
    const text = JSON.stringify(value);
    try {
      await backend.kvSet(at(key), text);
    } catch (error) {
      if (!fallback) throw error;
      // kept in the browser only: a later device write is never replayed from here, so the two can diverge
      fallback.write(at(key), text);
    }
    return value;
  }

  async function remove(key: string): Promise<void> {
    try {
      await backend.kvDelete(at(key));
    } catch (error) {
      if (!fallback) throw error;
      fallback.remove(at(key));
    }
  }

  const keys = async () => storeKeys(await backend.kvList(), name);

  return {
    name,
    get,
    set,
    remove,
    keys,
    length: async () => (await keys()).length,
    clear: async () => {
      for (const key of await keys()) await remove(key);
    },
    iterate: async (callback) => {
      const listing = await backend.kvList();
      const found = storeKeys(listing, name);
      for (const [position, key] of found.entries()) {
        const result = callback(parseRecord(listing.get(at(key))), key, position);
        if (result !== undefined) return result;
      }
      return undefined;
    },
  };
}
