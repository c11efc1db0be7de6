import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { BUILTIN_STORE, PLUGIN_DATABASE, PluginStorage, storageHandlers } from './pluginStorage';

beforeEach(() => {
  globalThis.indexedDB = new IDBFactory();
});

const storage = (tellBlocked = vi.fn()) => new PluginStorage({ tellBlocked, blockedNoticeMs: 0 });

function storeNames(): Promise<{ version: number; stores: string[] }> {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(PLUGIN_DATABASE);
    request.onsuccess = () => {
      const db = request.result;
      resolve({ version: db.version, stores: [...db.objectStoreNames].sort() });
      db.close();
    };
    request.onerror = () => reject(request.error);
  });
}

describe('plug-in storage', () => {
  it('keeps each plug-in in its own store, added by a version upgrade that keeps the others', async () => {
    const kept = storage();
    const a = storageHandlers(kept, 'pano');
    const b = storageHandlers(kept, 'wave');
    await a['storage.set'](['view', { yaw: 30 }]);
    await b['storage.set'](['view', 'b-value']);
    expect(await a['storage.get'](['view'])).toEqual({ yaw: 30 });
    expect(await b['storage.get'](['view'])).toBe('b-value');
    expect(await a['storage.get'](['missing'])).toBeNull();
    await a['storage.remove'](['view']);
    expect(await a['storage.get'](['view'])).toBeNull();
    expect(await b['storage.get'](['view'])).toBe('b-value');
    kept.close();
    expect(await storeNames()).toEqual({ version: 3, stores: [BUILTIN_STORE, 'pano', 'wave'].sort() });
  });

  it('stores asked for at once are all made', async () => {
    const kept = storage();
    await Promise.all(['p1', 'p2', 'p3'].map((id, i) => storageHandlers(kept, id)['storage.set'](['k', i])));
    expect(await Promise.all(['p1', 'p2', 'p3'].map((id) => storageHandlers(kept, id)['storage.get'](['k'])))).toEqual([0, 1, 2]);
    kept.close();
    expect((await storeNames()).stores).toEqual([BUILTIN_STORE, 'p1', 'p2', 'p3']);
  });

  it('a plug-in without an id uses the built-in store', async () => {
    const kept = storage();
    await storageHandlers(kept, '')['storage.set'](['k', 1]);
    expect(await kept.get(BUILTIN_STORE, 'k')).toBe(1);
    kept.close();
  });

  it.each([[undefined], [''], [{}], [Number.NaN]])('refuses the key %j', async (key) => {
    const kept = storage();
    await expect(storageHandlers(kept, 'p')['storage.get']([key])).rejects.toThrow('storage key must be a non-empty text or a number');
    kept.close();
  });

  it('an upgrade held up by another window waits for it and tells the user', async () => {
    const tellBlocked = vi.fn();
    const kept = storage(tellBlocked);
    await storageHandlers(kept, 'first')['storage.set'](['k', 1]);
    // another window with the database open and no wish to let go
    const other = await new Promise<IDBDatabase>((resolve) => {
      const request = indexedDB.open(PLUGIN_DATABASE);
      request.onsuccess = () => resolve(request.result);
    });
    const write = storageHandlers(kept, 'second')['storage.set'](['k', 2]);
    await vi.waitFor(() => expect(tellBlocked).toHaveBeenCalledTimes(1));
    other.close();
    await write;
    expect(await kept.get('second', 'k')).toBe(2);
    expect(await kept.get('first', 'k')).toBe(1);
    kept.close();
  });
});
