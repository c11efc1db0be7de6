import { isConflict, type StorageBackend } from './backend';
import { withIndexLock } from './indexLock';
import { blobFileName, indexKey } from './storeNames';

type Index = Record<string, string>;

/** Compare-and-set conflicts tolerated per index write before it gives up. */
export const MAX_INDEX_CONFLICTS = 5;

export interface BlobStore {
  readonly name: string;
  get(key: string, signal?: AbortSignal): Promise<Blob | null>;
  set(key: string, blob: Blob): Promise<string>;
  remove(key: string): Promise<void>;
  keys(): Promise<string[]>;
  clear(): Promise<void>;
  fileIdFor(key: string): Promise<string | null>;
}

function parseIndex(value: unknown): Index {
  if (typeof value !== 'string' || value === '') return {};
  try {
    const parsed: unknown = JSON.parse(value);
    if (!parsed || typeof parsed !== 'object' || Array.isArray(parsed)) return {};
    return Object.fromEntries(Object.entries(parsed).filter((entry): entry is [string, string] => typeof entry[1] === 'string'));
  } catch {
    return {};
  }
}

/** Only "not found" is an empty index: a failed read throws, so it can never be written over. */
async function readIndex(backend: StorageBackend, key: string) {
  const entry = await backend.kvGet(key);
  return { index: entry.found ? parseIndex(entry.value) : {}, version: entry.version };
}

/**
 * Read-modify-write of an index under its lock. Versioned entries are written with compare-and-set
 * and re-read on a conflict; unversioned ones with a plain write. Gives the index as it was before.
 */
async function updateIndex(backend: StorageBackend, key: string, change: (index: Index) => Index): Promise<Index> {
  return withIndexLock(key, async () => {
    for (let conflicts = 0; ; ) {
      const { index, version } = await readIndex(backend, key);
      const text = JSON.stringify(change({ ...index }));
      if (version === undefined) {
        await backend.kvSet(key, text);
        return index;
      }
      try {
        await backend.kvSetCas(key, text, version);
        return index;
      } catch (error) {
        conflicts += 1;
        if (!isConflict(error) || conflicts >= MAX_INDEX_CONFLICTS) throw error;
      }
    }
  });
}

const deleteQuietly = (backend: StorageBackend, id: string) => backend.deleteFile(id).catch(() => {});

/** A store of blobs kept as device files, found through an index record. */
export function createBlobStore(backend: StorageBackend, name: string): BlobStore {
  const key = indexKey(name);

  async function fileIdFor(entry: string): Promise<string | null> {
    try {
      return (await readIndex(backend, key)).index[entry] ?? null;
    } catch {
      return null;
    }
  }

  return {
    name,
    fileIdFor,
    get: async (entry, signal) => {
      const id = await fileIdFor(entry);
      if (!id) return null;
      try {
        return await backend.readFile(id, signal);
      } catch {
        return null;
      }
    },
    set: async (entry, blob) => {
      const typed = blob.type ? blob : new Blob([blob], { type: 'application/octet-stream' });
      const id = await backend.upload(typed, blobFileName(entry));
      let previous: Index;
      try {
        previous = await updateIndex(backend, key, (index) => ({ ...index, [entry]: id }));
      } catch (error) {
        await deleteQuietly(backend, id);
        throw error;
      }
      const replaced = previous[entry];
      if (replaced && replaced !== id) await deleteQuietly(backend, replaced);
      return id;
    },
    remove: async (entry) => {
      const previous = await updateIndex(backend, key, (index) => {
        delete index[entry];
        return index;
      });
      if (previous[entry]) await deleteQuietly(backend, previous[entry]);
    },
    keys: async () => Object.keys((await readIndex(backend, key)).index),
    clear: async () => {
      await withIndexLock(key, async () => {
        const { index } = await readIndex(backend, key);
        for (const id of Object.values(index)) await deleteQuietly(backend, id);
        await backend.kvDelete(key);
      });
    },
  };
}
