import type { CanvasDevice } from './canvasDevice';
import { withDotsGrid } from './repairs';
import type { CanvasRecord } from './types';

export const LOAD_FAILED_TEXT = '画布库读取失败:服务端不可达且无本地缓存';
const FETCHES_IN_FLIGHT = 6;

export interface ServerLoad {
  projects: CanvasRecord[];
  templates: CanvasRecord[];
  /** False when the template entry could not be read: the list must then not be written over. */
  templatesReadable: boolean;
}

const isCanvas = (value: unknown): value is CanvasRecord =>
  !!value && typeof value === 'object' && typeof (value as { id?: unknown }).id === 'string';

function listedIds(reply: unknown): string[] {
  const items = Array.isArray(reply) ? reply : ((reply ?? {}) as { items?: unknown }).items;
  return (Array.isArray(items) ? items : [])
    .map((item) => (item as { id?: unknown })?.id)
    .filter((id): id is string => typeof id === 'string' && id !== '');
}

/** Each listed canvas, a few at a time; a canvas that fails is left out. */
async function fetchAll(device: CanvasDevice, ids: string[]): Promise<CanvasRecord[]> {
  const found: Array<CanvasRecord | null> = new Array(ids.length).fill(null);
  let next = 0;
  const worker = async () => {
    while (next < ids.length) {
      const at = next++;
      try {
        const record = await device.get(ids[at]);
        if (isCanvas(record)) found[at] = withDotsGrid(record);
      } catch {
        // skipped: it was never loaded, so no save will touch its device copy
      }
    }
  };
  await Promise.all(Array.from({ length: Math.min(FETCHES_IN_FLIGHT, ids.length) }, worker));
  return found.filter((record): record is CanvasRecord => record !== null);
}

async function readTemplates(device: CanvasDevice): Promise<{ templates: CanvasRecord[]; readable: boolean }> {
  try {
    const entry = await device.readTemplates();
    if (!entry.found) return { templates: [], readable: true };
    const parsed: unknown = typeof entry.value === 'string' ? JSON.parse(entry.value) : entry.value;
    if (!Array.isArray(parsed)) return { templates: [], readable: false };
    return { templates: parsed.filter(isCanvas).map(withDotsGrid), readable: true };
  } catch {
    return { templates: [], readable: false };
  }
}

/** Everything from the device; throws when the device cannot be reached at all. */
export async function loadFromDevice(device: CanvasDevice): Promise<ServerLoad> {
  const ids = listedIds(await device.list());
  const [projects, { templates, readable }] = await Promise.all([fetchAll(device, ids), readTemplates(device)]);
  return { projects, templates, templatesReadable: readable };
}

/** The cached copy, or the load failure. */
export function loadFromCache(text: string | null): { projects: CanvasRecord[]; templates: CanvasRecord[] } {
  try {
    const state = (JSON.parse(text ?? '') as { state?: { projects?: unknown; templates?: unknown } }).state;
    if (!state || !Array.isArray(state.projects)) throw new Error();
    const templates = Array.isArray(state.templates) ? state.templates : [];
    return { projects: state.projects.filter(isCanvas).map(withDotsGrid), templates: templates.filter(isCanvas).map(withDotsGrid) };
  } catch {
    throw new Error(LOAD_FAILED_TEXT);
  }
}
