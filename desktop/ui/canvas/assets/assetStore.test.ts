import { describe, expect, it } from 'vitest';
import { createAssetStore, MIGRATED_KEY, NOT_SYNCED, OLDER_LIST_KEY, type AssetDevice } from './assetStore';
import type { DeviceFile } from './types';

function memoryDevice(files: DeviceFile[] = [], kv: Record<string, unknown> = {}) {
  const texts = new Map<string, string>();
  let next = 100;
  const calls: string[] = [];
  const device: AssetDevice = {
    raw: (id) => `raw/${id}`,
    poster: (id) => `poster/${id}`,
    listFiles: async () => files.map((f) => ({ ...f })),
    readText: async (id) => texts.get(id) ?? '',
    async uploadText(name, text) {
      const id = `f${next++}`;
      texts.set(id, text);
      files.push({ id, name, mime: 'text/markdown' });
      calls.push(`upload ${name}`);
      return id;
    },
    async updateMeta(id, meta) {
      calls.push(`meta ${id} ${JSON.stringify(meta)}`);
      Object.assign(files.find((f) => f.id === id) ?? {}, meta);
    },
    async deleteFile(id) {
      calls.push(`delete ${id}`);
      files.splice(files.findIndex((f) => f.id === id), 1);
    },
    fileIdOf: async (key) => (key.startsWith('file:') ? key.slice(5) : null),
    kvGet: async (key) => kv[key],
    kvSet: async (key, value) => void (kv[key] = value),
  };
  return { device, files, calls, kv };
}

describe('asset store', () => {
  it('lists asset kinds only, reading text content', async () => {
    const { device } = memoryDevice([
      { id: 'a', name: 'readme.TXT', mime: 'application/octet-stream' },
      { id: 'b', name: 'paper.pdf', mime: 'application/pdf' },
      { id: 'c', name: 'p.png', mime: 'image/png', title: '图', tags: ['x'] },
    ], { [MIGRATED_KEY]: '1' });
    const store = createAssetStore(device);
    await store.getState().ensureLoaded();
    expect(store.getState().assets.map((a) => [a.id, a.kind, a.title])).toEqual([['a', 'text', 'readme.TXT'], ['c', 'image', '图']]);
    expect(store.getState().hydrated).toBe(true);
  });

  it('adds a text asset as a 40-character Markdown file; editing its text replaces the file', async () => {
    const { device, calls } = memoryDevice([], { [MIGRATED_KEY]: '1' });
    const store = createAssetStore(device);
    const id = await store.getState().addAsset({ kind: 'text', title: '长'.repeat(60), coverUrl: '', tags: [], source: '', data: { content: 'hi' } });
    expect(calls[0]).toBe(`upload ${'长'.repeat(40)}.md`);
    expect(calls[1]).toBe(`meta ${id} ${JSON.stringify({ title: '长'.repeat(60), tags: [], source: 'manual' })}`);
    const newId = await store.getState().updateAsset(id, { data: { content: 'changed' } });
    expect(newId).not.toBe(id);
    expect(calls).toContain(`delete ${id}`);
    expect(store.getState().assets.map((a) => [a.id, a.data.content])).toEqual([[newId, 'changed']]);
  });

  it('refuses media without a device file', async () => {
    const store = createAssetStore(memoryDevice([], { [MIGRATED_KEY]: '1' }).device);
    await expect(store.getState().addAsset({ kind: 'image', title: '', coverUrl: '', tags: [], source: '', data: { storageKey: 'image:local' } })).rejects.toThrow(NOT_SYNCED);
  });

  it('moves the older list once and marks it', async () => {
    const older = JSON.stringify({ state: { assets: [{ kind: 'text', title: '旧', tags: ['t'], data: { content: 'old' } }, { kind: 'image', title: 'x', data: { storageKey: 'image:none' } }] } });
    const { device, kv, calls } = memoryDevice([], { [OLDER_LIST_KEY]: older });
    const store = createAssetStore(device);
    await store.getState().refresh();
    await store.getState().refresh();
    expect(kv[MIGRATED_KEY]).toBe('1');
    expect(calls.filter((c) => c.startsWith('upload'))).toEqual(['upload 旧.md']);
    expect(store.getState().assets.map((a) => a.title)).toEqual(['旧']);
  });
});

describe('editing a text asset when the new file cannot be described', () => {
  it('keeps the old file as the asset and removes the new one', async () => {
    const { device, files } = memoryDevice([{ id: 'old', name: 'a.md', mime: 'text/markdown', title: 'a' }]);
    device.updateMeta = async () => {
      throw new Error('meta refused');
    };
    const store = createAssetStore(device);
    await store.getState().refresh();
    await expect(store.getState().updateAsset('old', { data: { content: 'new text' } })).rejects.toThrow('meta refused');
    expect(files.map((f) => f.id)).toEqual(['old']);
  });
});

describe('notes and typed covers', () => {
  it('are kept per file id: across loads, to the new id of an edited text, and gone with the asset', async () => {
    const { device, files } = memoryDevice([{ id: 'v', name: 'clip.mp4', mime: 'video/mp4' }], { [MIGRATED_KEY]: '1' });
    const store = createAssetStore(device);
    const id = await store.getState().addAsset({ kind: 'text', title: '提示', coverUrl: 'https://example.test/c.png', note: '常用', tags: [], source: '', data: { content: 'a' } });
    const fresh = createAssetStore(device);
    await fresh.getState().refresh();
    const find = (asset: string) => fresh.getState().assets.find((a) => a.id === asset);
    expect([find(id)?.note, find(id)?.coverUrl]).toEqual(['常用', 'https://example.test/c.png']);
    expect(find('v')?.coverUrl).toBe('poster/v');

    const newId = await fresh.getState().updateAsset(id, { data: { content: 'b' }, note: '改过' });
    expect([find(newId)?.note, find(newId)?.coverUrl]).toEqual(['改过', 'https://example.test/c.png']);
    await fresh.getState().updateAsset('v', { coverUrl: 'data:image/png;base64,AA' });
    expect(find('v')?.coverUrl).toBe('data:image/png;base64,AA');

    await fresh.getState().removeAsset(newId);
    files.push({ id: newId, name: 'back.md', mime: 'text/markdown' });
    await fresh.getState().refresh();
    expect(find(newId)?.note).toBeUndefined();
  });
});
