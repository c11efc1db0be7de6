// The asset store on the real device: the file API, the canvas key-value store and the blob indexes.
import { api, fetchDeviceBlob, fileRawUrl, posterUrl } from '../../shell/api';
import { deviceBackend } from '../storage/backend';
import { createBlobStore } from '../storage/blobStore';
import { storeName } from '../storage/storeNames';
import { createAssetStore, type AssetDevice } from './assetStore';
import type { DeviceFile } from './types';

const imageStore = createBlobStore(deviceBackend, storeName(undefined, 'image_files'));
const mediaStore = createBlobStore(deviceBackend, storeName(undefined, 'media_files'));

const device: AssetDevice = {
  raw: fileRawUrl,
  poster: posterUrl,
  listFiles: async () => {
    const reply = await api.listFiles();
    return Array.isArray(reply) ? (reply as DeviceFile[]).filter((f) => f && typeof f.id === 'string') : [];
  },
  readText: async (id) => (await fetchDeviceBlob(fileRawUrl(id))).text(),
  uploadText: (name, text) => deviceBackend.upload(new Blob([text], { type: 'text/markdown' }), name),
  updateMeta: async (id, meta) => void (await api.updateFileMeta(id, meta)),
  deleteFile: (id) => deviceBackend.deleteFile(id),
  fileIdOf: async (key) => {
    if (key.startsWith('file:')) return key.slice('file:'.length) || null;
    return (key.startsWith('image:') ? imageStore : mediaStore).fileIdFor(key);
  },
  kvGet: async (key) => {
    const entry = await deviceBackend.kvGet(key);
    return entry.found ? entry.value : undefined;
  },
  kvSet: (key, value) => deviceBackend.kvSet(key, value),
};

/** The one asset store the page, the pickers and the agent tools share. */
export const assetStore = createAssetStore(device);
