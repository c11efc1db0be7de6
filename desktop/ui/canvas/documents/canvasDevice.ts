import { api } from '../../shell/api';
import { deviceBackend, type KvEntry } from '../storage/backend';
import { recordKey } from '../storage/storeNames';

export const TEMPLATES_KEY = recordKey('app_state', 'infinite-canvas:templates');
export const LIST_TIMEOUT_MS = 12000;

/** The device calls of the canvas store; tests pass an in-memory one. */
export interface CanvasDevice {
  /** Rejects after `LIST_TIMEOUT_MS`: the device counts as unreachable. */
  list(): Promise<unknown>;
  get(id: string): Promise<unknown>;
  put(id: string, record: unknown, title: string, signal: AbortSignal): Promise<void>;
  remove(id: string, signal: AbortSignal): Promise<void>;
  readTemplates(): Promise<KvEntry>;
  writeTemplates(text: string): Promise<void>;
}

export const deviceCanvases: CanvasDevice = {
  list: () => api.canvasList({ timeoutMs: LIST_TIMEOUT_MS }),
  get: (id) => api.canvasGetDoc(id),
  put: async (id, record, title, signal) => void (await api.canvasPutDoc(id, record, title, { signal })),
  remove: async (id, signal) => void (await api.canvasDeleteDoc(id, { signal })),
  readTemplates: () => deviceBackend.kvGet(TEMPLATES_KEY),
  writeTemplates: (text) => deviceBackend.kvSet(TEMPLATES_KEY, text),
};
