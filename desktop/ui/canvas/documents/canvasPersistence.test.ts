import { describe, expect, it, vi } from 'vitest';
import type { CanvasDevice } from './canvasDevice';
import { FIRST_PAGE_SIZE, LATER_PAGE_SIZE, LOAD_FAILED_TEXT, loadFromCache, loadFromDevice, pageStarts, type LoadedPage } from './canvasLoader';
import { CanvasSaver } from './canvasSaver';
import type { CanvasRecord } from './types';

const canvas = (id: string, extra: Partial<CanvasRecord> = {}): CanvasRecord => ({
  id,
  title: id,
  createdAt: '',
  updatedAt: '',
  nodes: [],
  connections: [],
  chatSessions: [],
  activeChatId: null,
  backgroundMode: 'dots',
  showImageInfo: false,
  viewport: { x: 0, y: 0, k: 1 },
  directorMode: false,
  ...extra,
});

class MemoryCanvases implements CanvasDevice {
  docs = new Map<string, unknown>();
  failing = new Set<string>();
  templates: { found: boolean; value?: unknown } | Error = { found: false };
  calls: string[] = [];
  hold: Promise<void> | null = null;
  async list() {
    return [...this.docs.keys(), ...this.failing].map((id) => ({ id }));
  }
  async get(id: string) {
    if (this.failing.has(id)) throw new Error('500');
    return this.docs.get(id);
  }
  async put(id: string, record: unknown, title: string, signal: AbortSignal) {
    this.calls.push(`PUT ${id} ${title}`);
    if (this.hold) await this.hold;
    if (signal.aborted) throw new DOMException('aborted', 'AbortError');
    this.docs.set(id, record);
  }
  async remove(id: string) {
    this.calls.push(`DELETE ${id}`);
    this.docs.delete(id);
  }
  async readTemplates() {
    if (this.templates instanceof Error) throw this.templates;
    return this.templates;
  }
  async writeTemplates(text: string) {
    this.calls.push(`TEMPLATES ${text}`);
  }
}

/** Every page of a load, in order. */
async function pagesOf(device: CanvasDevice): Promise<LoadedPage[]> {
  const pages: LoadedPage[] = [];
  await loadFromDevice(device, (page) => pages.push(page) > 0);
  return pages;
}

describe('loading canvases', () => {
  it('leaves out canvases whose fetch fails and opens "lines" canvases with dots', async () => {
    const device = new MemoryCanvases();
    device.docs.set('a', canvas('a', { backgroundMode: 'lines' }));
    device.failing.add('broken');
    device.templates = { found: true, value: JSON.stringify([canvas('t', { backgroundMode: 'lines' })]) };
    const [load] = await pagesOf(device);
    expect(load.projects.map((p) => [p.id, p.backgroundMode])).toEqual([['a', 'dots']]);
    expect(load.templates?.list[0].backgroundMode).toBe('dots');
    expect(load.templates?.readable).toBe(true);
  });

  it.each([
    [new Error('down'), false],
    [{ found: true, value: 'not json' }, false],
    [{ found: false }, true],
  ])('a template entry of %j is readable: %s', async (entry, readable) => {
    const device = new MemoryCanvases();
    device.templates = entry;
    expect((await pagesOf(device))[0].templates?.readable).toBe(readable);
  });

  it.each([
    [0, [0]],
    [FIRST_PAGE_SIZE, [0]],
    [FIRST_PAGE_SIZE + 1, [0, FIRST_PAGE_SIZE]],
    [FIRST_PAGE_SIZE + LATER_PAGE_SIZE + 1, [0, FIRST_PAGE_SIZE, FIRST_PAGE_SIZE + LATER_PAGE_SIZE]],
  ])('a list of %i canvases arrives in pages starting at %j', async (count, starts) => {
    expect(pageStarts(count)).toEqual(starts);
    const device = new MemoryCanvases();
    for (let i = 0; i < count; i += 1) device.docs.set(`c${i}`, canvas(`c${i}`));
    const pages = await pagesOf(device);
    expect(pages.map((page) => page.projects[0]?.id ?? null)).toEqual(starts.map((start) => (count ? `c${start}` : null)));
    expect(pages.flatMap((page) => page.projects.map((p) => p.id))).toEqual([...device.docs.keys()]);
    expect(pages.map((page) => page.templates !== undefined)).toEqual(starts.map((_, i) => i === 0));
  });

  it('stops reading when the receiver gives up', async () => {
    const device = new MemoryCanvases();
    for (let i = 0; i < FIRST_PAGE_SIZE * 3; i += 1) device.docs.set(`c${i}`, canvas(`c${i}`));
    const gets = vi.spyOn(device, 'get');
    await loadFromDevice(device, () => false);
    expect(gets).toHaveBeenCalledTimes(FIRST_PAGE_SIZE);
  });

  it('falls back to the cache, or fails without one', () => {
    const cached = JSON.stringify({ state: { projects: [canvas('c', { backgroundMode: 'lines' })], templates: [] }, version: 0 });
    expect(loadFromCache(cached).projects[0].backgroundMode).toBe('dots');
    expect(() => loadFromCache(null)).toThrow(LOAD_FAILED_TEXT);
  });
});

const state = (projects: CanvasRecord[], templates: CanvasRecord[], complete = true) => ({ projects, templates, complete });

describe('saving canvases', () => {
  const saverFor = (device: MemoryCanvases) => {
    const caches: Array<string | null> = [];
    return { saver: new CanvasSaver({ device, writeCache: (text) => caches.push(text) }), caches };
  };

  it('writes only changed canvases and deletes only loaded ones', async () => {
    const device = new MemoryCanvases();
    const { saver, caches } = saverFor(device);
    const a = canvas('a');
    const b = canvas('b');
    saver.remember([a, b]);
    saver.allowTemplateWrites(true);
    await saver.save(state([a, canvas('b', { title: 'B2' }), canvas('new')], []));
    expect(device.calls).toEqual(['PUT b B2', 'PUT new new', 'TEMPLATES []']);
    device.calls = [];
    await saver.save(state([a], []));
    expect(device.calls).toEqual(['DELETE b', 'DELETE new', 'TEMPLATES []']);
    expect(JSON.parse(caches.at(-1)!)).toEqual({ state: { projects: [a], templates: [] }, version: 0 });
  });

  it('reports each canvas the device deleted with its last saved form, and not a failed delete', async () => {
    const device = new MemoryCanvases();
    const deleted: string[] = [];
    const saver = new CanvasSaver({ device, writeCache: () => {}, deleted: (record) => deleted.push(record.title) });
    saver.remember([canvas('a', { title: '甲' }), canvas('b', { title: '乙' })]);
    device.remove = async (id: string) => {
      if (id === 'b') throw new Error('500');
    };
    await saver.save(state([], []));
    expect(deleted).toEqual(['甲']);
  });

  it('writes no cache while later pages are still loading', async () => {
    const { saver, caches } = saverFor(new MemoryCanvases());
    await saver.save(state([canvas('a')], [], false));
    expect(caches).toEqual([]);
  });

  it('sends no template list after a failed template read', async () => {
    const device = new MemoryCanvases();
    const { saver } = saverFor(device);
    saver.allowTemplateWrites(false);
    await saver.save(state([canvas('a')], [canvas('t')]));
    expect(device.calls).toEqual(['PUT a a']);
  });

  it('queues the newest form behind a PUT in flight', async () => {
    const device = new MemoryCanvases();
    const { saver } = saverFor(device);
    let release!: () => void;
    device.hold = new Promise((resolve) => (release = resolve));
    saver.allowTemplateWrites(true);
    const first = saver.save(state([canvas('a', { title: '1' })], []));
    const second = saver.save(state([canvas('a', { title: '2' })], []));
    const third = saver.save(state([canvas('a', { title: '3' })], []));
    release();
    await Promise.all([first, second, third]);
    expect(device.calls.filter((call) => call.startsWith('PUT'))).toEqual(['PUT a 1', 'PUT a 3']);
    expect((device.docs.get('a') as CanvasRecord).title).toBe('3');
  });

  it('drops pending and in-flight saves on reset', async () => {
    const device = new MemoryCanvases();
    const { saver, caches } = saverFor(device);
    let release!: () => void;
    device.hold = new Promise((resolve) => (release = resolve));
    saver.allowTemplateWrites(true);
    const running = saver.save(state([canvas('a')], []));
    saver.schedule(() => state([canvas('b')], []));
    saver.reset();
    release();
    await running;
    expect(device.docs.has('a')).toBe(false);
    // only what was sent before the reset; the scheduled save of "b" never runs
    expect(device.calls).toEqual(['PUT a a', 'TEMPLATES []']);
    expect(caches).toEqual([]);
  });
});
