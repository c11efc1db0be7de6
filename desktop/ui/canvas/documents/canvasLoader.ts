import type { CanvasDevice } from './canvasDevice';
import { withDotsGrid } from './repairs';
import type { CanvasRecord } from './types';

export const LOAD_FAILED_TEXT = '画布库读取失败:服务端不可达且无本地缓存';
const FETCHES_IN_FLIGHT = 6;

const isCanvas = (value: unknown): value is CanvasRecord =>
  !!value && typeof value === 'object' && typeof (value as { id?: unknown }).id === 'string';

function listedIds(reply: unknown): string[] {
  const items = Array.isArray(reply) ? reply : ((reply ?? {}) as { items?: unknown }).items;
  return (Array.isArray(items) ? items : [])
    .map((item) => (item as { id?: unknown })?.id)
    .filter((id): id is string => typeof id === 'string' && id !== '');
}

/** Each listed canvas, a few at a time, in list order; a canvas that fails is left out. */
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

async function readTemplates(device: CanvasDevice): Promise<{ list: CanvasRecord[]; readable: boolean }> {
  try {
    const entry = await device.readTemplates();
    if (!entry.found) return { list: [], readable: true };
    const parsed: unknown = typeof entry.value === 'string' ? JSON.parse(entry.value) : entry.value;
    if (!Array.isArray(parsed)) return { list: [], readable: false };
    return { list: parsed.filter(isCanvas).map(withDotsGrid), readable: true };
  } catch {
    return { list: [], readable: false };
  }
}

/** Canvases before the first cards show; the rest follow in larger pages. */
export const FIRST_PAGE_SIZE = 24;
export const LATER_PAGE_SIZE = 240;

/** Where each page of a list starts: one small first page (also for an empty list), then larger ones. */
export function pageStarts(count: number): number[] {
  const starts = [0];
  for (let at = FIRST_PAGE_SIZE; at < count; at += LATER_PAGE_SIZE) starts.push(at);
  return starts;
}

export interface LoadedPage {
  projects: CanvasRecord[];
  /** Only on the first page: the template list and whether it could be read. */
  templates?: { list: CanvasRecord[]; readable: boolean };
}

/**
 * Everything from the device, handed over page by page so the first cards show before the whole
 * list is read. `onPage` answers false to stop (a newer load took over). Throws when the device
 * cannot be reached at all.
 */
export async function loadFromDevice(device: CanvasDevice, onPage: (page: LoadedPage) => boolean): Promise<void> {
  const ids = listedIds(await device.list());
  const templates = readTemplates(device);
  for (const [index, start] of pageStarts(ids.length).entries()) {
    const projects = await fetchAll(device, ids.slice(start, start + (index === 0 ? FIRST_PAGE_SIZE : LATER_PAGE_SIZE)));
    const page: LoadedPage = index === 0 ? { projects, templates: await templates } : { projects };
    if (!onPage(page)) return;
  }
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
