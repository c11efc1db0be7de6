// Plug-ins' own storage, kept by the app in the browser database "infinite-canvas-plugins": one
// object store per plug-in id, plus "builtin". A store is added by a version upgrade; when
// another window holds the database open at the old version the upgrade waits for it, and the
// user is told if that lasts.
import { openDB, type IDBPDatabase } from 'idb';

export const PLUGIN_DATABASE = 'infinite-canvas-plugins';
export const BUILTIN_STORE = 'builtin';
export const STORAGE_BLOCKED = '插件存储正被其他窗口占用，请关闭其他画布窗口后继续';

export interface StorageDeps {
  /** Called once per upgrade that is still blocked after `blockedNoticeMs`. */
  tellBlocked(): void;
  blockedNoticeMs: number;
}

type Key = string | number;

const isKey = (value: unknown): value is Key => (typeof value === 'string' && value !== '') || (typeof value === 'number' && Number.isFinite(value));

export class PluginStorage {
  private db: Promise<IDBPDatabase> | null = null;
  // store creation changes the database's version: one at a time
  private queue: Promise<unknown> = Promise.resolve();

  constructor(private readonly deps: StorageDeps) {}

  private open(version?: number, store?: string): Promise<IDBPDatabase> {
    let notice: ReturnType<typeof setTimeout> | undefined;
    const opened = openDB(PLUGIN_DATABASE, version, {
      upgrade: (db) => {
        for (const name of [BUILTIN_STORE, store]) if (name && !db.objectStoreNames.contains(name)) db.createObjectStore(name);
      },
      blocked: () => {
        notice ??= setTimeout(() => this.deps.tellBlocked(), this.deps.blockedNoticeMs);
      },
      // another window wants to add a store: let it, and open afresh on the next use
      blocking: () => this.forget(),
      terminated: () => this.forget(),
    });
    const current = opened.then(
      (db) => {
        clearTimeout(notice);
        return db;
      },
      (error: unknown) => {
        clearTimeout(notice);
        if (this.db === current) this.db = null;
        throw error;
      },
    );
    this.db = current;
    return current;
  }

  private forget(): void {
    const db = this.db;
    this.db = null;
    void db?.then((open) => open.close(), () => undefined);
  }

  /** The database with `store` in it, upgrading it when the store is new. */
  private withStore(store: string): Promise<IDBPDatabase> {
    const next = this.queue.then(async () => {
      for (let attempt = 0; attempt < 3; attempt += 1) {
        const db = await (this.db ?? this.open());
        if (db.objectStoreNames.contains(store)) return db;
        this.forget();
        try {
          return await this.open(db.version + 1, store);
        } catch (error) {
          // another window upgraded first: look again at its version
          if (!(error instanceof DOMException && error.name === 'VersionError')) throw error;
        }
      }
      throw new Error('plug-in storage could not be prepared');
    });
    this.queue = next.catch(() => undefined);
    return next;
  }

  async get(store: string, key: unknown): Promise<unknown> {
    return (await this.withStore(store)).get(store, checkedKey(key));
  }

  async set(store: string, key: unknown, value: unknown): Promise<void> {
    await (await this.withStore(store)).put(store, value, checkedKey(key));
  }

  async remove(store: string, key: unknown): Promise<void> {
    await (await this.withStore(store)).delete(store, checkedKey(key));
  }

  /** Lets go of the open database. */
  close(): void {
    this.forget();
  }
}

function checkedKey(key: unknown): Key {
  if (!isKey(key)) throw new Error('storage key must be a non-empty text or a number');
  return key;
}

/** The `storage.*` calls of one plug-in's frames: the store is the plug-in's own, never one the frame names. */
export function storageHandlers(storage: PluginStorage, pluginId: string) {
  const store = pluginId || BUILTIN_STORE;
  return {
    'storage.get': (args: readonly unknown[]) => storage.get(store, args[0]).then((value) => value ?? null),
    'storage.set': (args: readonly unknown[]) => storage.set(store, args[0], args[1]).then(() => null),
    'storage.remove': (args: readonly unknown[]) => storage.remove(store, args[0]).then(() => null),
  };
}
