// The asset store: device files of asset kinds, their metadata, and the one-time move of the older list.
import { createStore } from 'zustand/vanilla';
import { dropExtras, EXTRAS_KEY, moveExtras, parseExtras, setExtras, withExtras, type AssetExtras, type ExtrasMap } from './assetExtras';
import { assetKindOf, assetOf, textAssetFileName, type AssetUrls } from './kinds';
import type { Asset, DeviceFile } from './types';

export const OLDER_LIST_KEY = 'app_state::infinite-canvas:asset_store';
export const MIGRATED_KEY = 'app_state::infinite-canvas:asset_store:migrated_v1';
export const NOT_SYNCED = '该素材还没同步到资源库,稍候再收藏';

/** What the store needs from the device; tests pass an in-memory one. */
export interface AssetDevice extends AssetUrls {
  listFiles(): Promise<DeviceFile[]>;
  readText(id: string): Promise<string>;
  uploadText(name: string, text: string): Promise<string>;
  updateMeta(id: string, meta: { title?: string; tags?: string[]; source?: string }): Promise<void>;
  deleteFile(id: string): Promise<void>;
  /** The device file id of a storage key, or null when it has none yet. */
  fileIdOf(storageKey: string): Promise<string | null>;
  kvGet(key: string): Promise<unknown>;
  kvSet(key: string, value: string): Promise<void>;
}

export type NewAsset = Omit<Asset, 'id' | 'createdAt' | 'updatedAt'> & { id?: string };

export interface AssetStoreState {
  hydrated: boolean;
  loading: boolean;
  assets: Asset[];
  refresh(): Promise<void>;
  ensureLoaded(): Promise<void>;
  addAsset(asset: NewAsset): Promise<string>;
  updateAsset(id: string, change: Partial<Pick<Asset, 'title' | 'tags' | 'source' | 'data' | 'note' | 'coverUrl'>>): Promise<string>;
  removeAsset(id: string): Promise<void>;
}

const parseOlderList = (value: unknown): NewAsset[] => {
  try {
    const record = typeof value === 'string' ? JSON.parse(value) : value;
    const assets = (record as { state?: { assets?: unknown } })?.state?.assets;
    return Array.isArray(assets) ? assets.filter((a): a is NewAsset => !!a && typeof a === 'object') : [];
  } catch {
    return [];
  }
};

export function createAssetStore(device: AssetDevice) {
  let migrated = false;

  /** A file for the asset: a new Markdown file for text, the existing device file for media. */
  const fileFor = async (asset: NewAsset): Promise<string> => {
    if (asset.kind === 'text') return device.uploadText(textAssetFileName(asset.title), asset.data.content ?? '');
    const id = asset.data.storageKey ? await device.fileIdOf(asset.data.storageKey) : null;
    if (!id) throw new Error(NOT_SYNCED);
    return id;
  };
  const writeMeta = (id: string, asset: Pick<NewAsset, 'title' | 'tags' | 'source'>) =>
    device.updateMeta(id, { ...(asset.title ? { title: asset.title } : {}), tags: asset.tags ?? [], source: asset.source || 'manual' });

  const readExtras = async (): Promise<ExtrasMap> => parseExtras(await device.kvGet(EXTRAS_KEY));
  /** Read, change and write the note and cover map; a failed write fails the save that asked for it. */
  const editExtras = async (change: (map: ExtrasMap) => ExtrasMap) => {
    const map = await readExtras();
    const next = change(map);
    if (JSON.stringify(next) !== JSON.stringify(map)) await device.kvSet(EXTRAS_KEY, JSON.stringify(next));
  };
  const extrasOf = (asset: Partial<AssetExtras>): AssetExtras => ({ note: asset.note, coverUrl: asset.coverUrl });

  const migrate = async () => {
    if (migrated) return;
    const marker = await device.kvGet(MIGRATED_KEY);
    if (marker === undefined || marker === null || marker === '') {
      for (const asset of parseOlderList(await device.kvGet(OLDER_LIST_KEY))) {
        try {
          await writeMeta(await fileFor(asset), asset);
        } catch {
          // One asset that cannot move is skipped.
        }
      }
      await device.kvSet(MIGRATED_KEY, '1').catch(() => {});
    }
    migrated = true;
  };

  const load = async (): Promise<Asset[]> => {
    const files = await device.listFiles();
    const extras = await readExtras().catch((): ExtrasMap => ({}));
    const assets: Asset[] = [];
    for (const file of files) {
      const kind = assetKindOf(file);
      if (!kind) continue;
      const content = kind === 'text' ? await device.readText(file.id).catch(() => '') : '';
      assets.push(withExtras(assetOf(file, kind, device, content), extras));
    }
    return assets;
  };

  return createStore<AssetStoreState>()((set, get) => ({
    hydrated: false,
    loading: false,
    assets: [],
    async refresh() {
      if (get().loading) return;
      set({ loading: true });
      try {
        await migrate().catch(() => {});
        set({ assets: await load() });
      } catch {
        // A failed read keeps the previous list.
      } finally {
        set({ hydrated: true, loading: false });
      }
    },
    async ensureLoaded() {
      if (!get().hydrated && !get().loading) await get().refresh();
    },
    async addAsset(asset) {
      const id = await fileFor(asset);
      await writeMeta(id, asset);
      await editExtras((map) => setExtras(map, id, extrasOf(asset)));
      await get().refresh();
      return id;
    },
    async updateAsset(id, change) {
      const current = get().assets.find((a) => a.id === id);
      if (current?.kind === 'text' && change.data?.content !== undefined && change.data.content !== current.data.content) {
        const next = { ...current, ...change, title: change.title ?? current.title, data: { ...current.data, ...change.data } };
        const newId = await device.uploadText(textAssetFileName(next.title), next.data.content ?? '');
        try {
          await writeMeta(newId, next);
        } catch (error) {
          // the old file stays the asset; the half-made new one goes
          await device.deleteFile(newId).catch(() => {});
          throw error;
        }
        await device.deleteFile(id).catch(() => {});
        await editExtras((map) => setExtras(moveExtras(map, id, newId), newId, extrasOf(change)));
        await get().refresh();
        return newId;
      }
      const meta: { title?: string; tags?: string[]; source?: string } = {};
      if (change.title !== undefined && change.title !== current?.title) meta.title = change.title;
      if (change.tags !== undefined && JSON.stringify(change.tags) !== JSON.stringify(current?.tags)) meta.tags = change.tags;
      if (change.source !== undefined && change.source !== current?.source) meta.source = change.source;
      if (Object.keys(meta).length > 0) await device.updateMeta(id, meta);
      await editExtras((map) => setExtras(map, id, extrasOf(change)));
      await get().refresh();
      return id;
    },
    async removeAsset(id) {
      await device.deleteFile(id).catch(() => {});
      await editExtras((map) => dropExtras(map, id)).catch(() => {});
      await get().refresh();
    },
  }));
}
