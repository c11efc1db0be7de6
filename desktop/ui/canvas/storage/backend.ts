import { ApiError, api, fetchDevice } from '../../shell/api';
import { CANVAS_APP_ID } from './storeNames';

export interface KvEntry {
  found: boolean;
  value?: unknown;
  /** Present when the device versions its entries; enables compare-and-set writes. */
  version?: number;
}

/** What the canvas storage needs from the device; tests pass an in-memory one. */
export interface StorageBackend {
  kvList(): Promise<Map<string, unknown>>;
  kvGet(key: string): Promise<KvEntry>;
  kvSet(key: string, value: string): Promise<void>;
  /** Rejects with an ApiError of status 409 when the entry moved past `baseVersion`. */
  kvSetCas(key: string, value: string, baseVersion: number): Promise<void>;
  kvDelete(key: string): Promise<void>;
  upload(blob: Blob, name: string): Promise<string>;
  deleteFile(id: string): Promise<void>;
  /** Status of a one-byte read of the file: tells a deleted file from a live one. */
  probeFile(id: string): Promise<number>;
  readFile(id: string, signal?: AbortSignal): Promise<Blob>;
}

export const isConflict = (error: unknown): boolean => error instanceof ApiError && error.status === 409;

/** The listing comes as an object or as `{items:[{key,value}]}`; both read as one map. */
export function listedEntries(reply: unknown): Map<string, unknown> {
  const entries = new Map<string, unknown>();
  if (!reply || typeof reply !== 'object') return entries;
  const items = (reply as { items?: unknown }).items;
  if (Array.isArray(items)) {
    for (const item of items) {
      if (item && typeof item === 'object' && typeof (item as { key?: unknown }).key === 'string') {
        entries.set((item as { key: string }).key, (item as { value?: unknown }).value);
      }
    }
    return entries;
  }
  for (const [key, value] of Object.entries(reply)) entries.set(key, value);
  return entries;
}

export function readKvEntry(reply: unknown): KvEntry {
  const record = (reply ?? {}) as { found?: unknown; value?: unknown; version?: unknown };
  const version = typeof record.version === 'number' && Number.isFinite(record.version) ? record.version : undefined;
  return { found: record.found === true, value: record.value, version };
}

export const deviceBackend: StorageBackend = {
  kvList: async () => listedEntries(await api.appKvList(CANVAS_APP_ID)),
  kvGet: async (key) => readKvEntry(await api.appKvGet(CANVAS_APP_ID, key)),
  kvSet: async (key, value) => void (await api.appKvSet(CANVAS_APP_ID, key, value)),
  kvSetCas: async (key, value, baseVersion) => void (await api.appKvSetCas(CANVAS_APP_ID, key, value, baseVersion)),
  kvDelete: async (key) => void (await api.appKvDelete(CANVAS_APP_ID, key)),
  upload: async (blob, name) => {
    const reply = await api.uploadFile<{ id?: unknown }>(new File([blob], name, { type: blob.type }));
    if (typeof reply?.id !== 'string' || !reply.id) throw new Error('上传响应缺少文件 id');
    return reply.id;
  },
  deleteFile: async (id) => void (await api.deleteFile(id)),
  probeFile: async (id) => (await fetchDevice(`file:${id}`, { headers: { Range: 'bytes=0-0' } })).status,
  readFile: async (id, signal) => {
    const reply = await fetchDevice(`file:${id}`, { signal });
    if (!reply.ok) throw new ApiError(reply.status, `HTTP ${reply.status}`);
    return reply.blob();
  },
};
