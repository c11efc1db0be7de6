import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { CanvasDevice } from './canvasDevice';
import { CANVAS_CACHE_KEY, LOAD_RETRY_MS, loadCanvasStore, resetCanvasStoreForAccountSwitch, useCanvasDeviceForTests, useCanvasStore } from './canvasStore';
import { FIRST_PAGE_SIZE } from './canvasLoader';

const removedPictures = vi.hoisted(() => [] as string[]);
vi.mock('../storage/blobStore', () => ({ createBlobStore: () => ({ remove: async (key: string) => void removedPictures.push(key) }) }));
import { SAVE_DEBOUNCE_MS } from './canvasSaver';

function device(reachable: { value: boolean }) {
  const calls: string[] = [];
  const fake: CanvasDevice = {
    list: async () => {
      if (!reachable.value) throw new Error('unreachable');
      return [];
    },
    get: async () => null,
    put: async (id) => void calls.push(`PUT ${id}`),
    remove: async (id) => void calls.push(`DELETE ${id}`),
    readTemplates: async () => ({ found: false }),
    writeTemplates: async () => void calls.push('TEMPLATES'),
  };
  return { fake, calls };
}

beforeEach(() => {
  localStorage.clear();
  vi.useFakeTimers();
});
afterEach(() => {
  useCanvasDeviceForTests(null);
  vi.useRealTimers();
});

describe('canvas store', () => {
  it('serves the cache read-only while the device is away, then switches back', async () => {
    const reachable = { value: false };
    const { fake, calls } = device(reachable);
    useCanvasDeviceForTests(fake, '7');
    localStorage.setItem(`${CANVAS_CACHE_KEY}::u7`, JSON.stringify({ state: { projects: [{ id: 'c', title: 'C' }], templates: [] }, version: 0 }));
    await loadCanvasStore();
    expect(useCanvasStore.getState()).toMatchObject({ hydrated: true, source: 'cache' });
    expect(useCanvasStore.getState().createProject()).toBeNull();
    expect(useCanvasStore.getState().projects.map((p) => p.id)).toEqual(['c']);
    reachable.value = true;
    await vi.advanceTimersByTimeAsync(LOAD_RETRY_MS);
    expect(useCanvasStore.getState().source).toBe('server');
    expect(useCanvasStore.getState().createProject()).not.toBeNull();
    await vi.advanceTimersByTimeAsync(SAVE_DEBOUNCE_MS);
    expect(calls.filter((call) => call.startsWith('PUT'))).toHaveLength(1);
  });

  it('fails the load without a cache and keeps retrying', async () => {
    const { fake } = device({ value: false });
    useCanvasDeviceForTests(fake, '8');
    await loadCanvasStore();
    expect(useCanvasStore.getState().loadError).toBe(true);
  });

  it('drops the old account\'s pending save on a switch and moves the cache key', async () => {
    const { fake, calls } = device({ value: true });
    useCanvasDeviceForTests(fake, '1');
    await loadCanvasStore();
    useCanvasStore.getState().createProject('旧账号');
    await resetCanvasStoreForAccountSwitch('2');
    await vi.advanceTimersByTimeAsync(SAVE_DEBOUNCE_MS * 2);
    expect(calls.filter((call) => call.startsWith('PUT'))).toEqual([]);
    expect(useCanvasStore.getState().projects).toEqual([]);
    expect(localStorage.getItem(`${CANVAS_CACHE_KEY}::u2`)).not.toBeNull();
  });

  it('keeps a title when the rename is blank', async () => {
    const { fake } = device({ value: true });
    useCanvasDeviceForTests(fake, '3');
    await loadCanvasStore();
    const id = useCanvasStore.getState().createProject()!;
    useCanvasStore.getState().renameProject(id, '   ');
    expect(useCanvasStore.getState().projects[0].title).toBe('未命名画布');
    expect(id).toHaveLength(21);
  });

  it('copies a canvas into a template and back without its chats, and saves the template list', async () => {
    const { fake, calls } = device({ value: true });
    useCanvasDeviceForTests(fake, '4');
    await loadCanvasStore();
    const store = () => useCanvasStore.getState();
    const id = store().createProject('海报')!;
    const node = { id: 'n', type: 'text', title: 'T', position: { x: 1, y: 2 }, width: 10, height: 10, metadata: { content: '{{产品}}' } };
    store().updateProject(id, { nodes: [node], chatSessions: [{}], activeChatId: 'chat', directorMode: true });
    const templateId = store().saveAsTemplate(id)!;
    expect(store().templates[0]).toMatchObject({ id: templateId, title: '海报', chatSessions: [], activeChatId: null, directorMode: true });
    const copyId = store().createFromTemplate(templateId)!;
    expect(store().projects[0]).toMatchObject({ id: copyId, title: '海报', nodes: [node], chatSessions: [] });
    expect(store().projects[0].nodes[0]).not.toBe(store().templates[0].nodes[0]);
    store().deleteTemplates([templateId]);
    expect(store().templates).toEqual([]);
    expect(store().createFromTemplate(templateId)).toBeNull();
    await vi.advanceTimersByTimeAsync(SAVE_DEBOUNCE_MS);
    expect(calls).toContain('TEMPLATES');
  });

  it('shows the first page at once, adds the rest, and never deletes a page that arrived after a change', async () => {
    const count = FIRST_PAGE_SIZE + 5;
    const ids = Array.from({ length: count }, (_, i) => `c${i}`);
    let release!: () => void;
    const later = new Promise<void>((resolve) => (release = resolve));
    const calls: string[] = [];
    useCanvasDeviceForTests({
      list: async () => ids.map((id) => ({ id })),
      get: async (id) => {
        if (ids.indexOf(id) >= FIRST_PAGE_SIZE) await later;
        return { id, title: id, nodes: [], connections: [] };
      },
      put: async (id) => void calls.push(`PUT ${id}`),
      remove: async (id) => void calls.push(`DELETE ${id}`),
      readTemplates: async () => ({ found: false }),
      writeTemplates: async () => {},
    }, '5');
    useCanvasStore.setState({ hydrated: false, complete: false });
    const loading = loadCanvasStore();
    await vi.waitFor(() => expect(useCanvasStore.getState().hydrated).toBe(true));
    expect(useCanvasStore.getState()).toMatchObject({ complete: false, source: 'server' });
    expect(useCanvasStore.getState().projects).toHaveLength(FIRST_PAGE_SIZE);
    useCanvasStore.getState().renameProject('c0', '改名');
    release();
    await loading;
    expect(useCanvasStore.getState().complete).toBe(true);
    expect(useCanvasStore.getState().projects.map((p) => p.id)).toEqual(ids);
    await vi.advanceTimersByTimeAsync(SAVE_DEBOUNCE_MS);
    expect(calls).toEqual(['PUT c0']);
    expect(localStorage.getItem(`${CANVAS_CACHE_KEY}::u5`)).toContain('c' + (count - 1));
  });

  it('drops the pictures only a deleted canvas used once the device has deleted it', async () => {
    const picture = (id: string, key: string) => ({ id, type: 'image', title: id, position: { x: 0, y: 0 }, width: 1, height: 1, metadata: { storageKey: key } });
    const docs: Record<string, unknown> = {
      a: { id: 'a', title: 'A', nodes: [picture('n1', 'image:a-only'), picture('n2', 'image:shared')], connections: [] },
      b: { id: 'b', title: 'B', nodes: [picture('n3', 'image:shared')], connections: [] },
    };
    useCanvasDeviceForTests({
      list: async () => Object.keys(docs).map((id) => ({ id })),
      get: async (id) => docs[id],
      put: async () => {},
      remove: async () => {},
      readTemplates: async () => ({ found: false }),
      writeTemplates: async () => {},
    }, '6');
    await loadCanvasStore();
    useCanvasStore.getState().deleteProjects(['a']);
    expect(removedPictures).toEqual([]);
    await vi.advanceTimersByTimeAsync(SAVE_DEBOUNCE_MS);
    expect(removedPictures).toEqual(['image:a-only']);
  });
});
