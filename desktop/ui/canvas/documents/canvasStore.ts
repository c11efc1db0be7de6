import { create } from 'zustand';
import { nanoid } from 'nanoid';
import { useSessionStore } from '../../shell/session/sessionStore';
import { accountKey } from '../ai/persistStorage';
import { deviceCanvases, type CanvasDevice } from './canvasDevice';
import { loadFromCache, loadFromDevice, type LoadedPage } from './canvasLoader';
import { deviceBackend } from '../storage/backend';
import { createBlobStore } from '../storage/blobStore';
import { storeName } from '../storage/storeNames';
import { CanvasSaver, type SaveState } from './canvasSaver';
import { unreferencedImageKeys } from './imageCleanup';
import type { CanvasRecord } from './types';

export const CANVAS_CACHE_KEY = 'infinite-canvas:canvas_store';
export const LOAD_RETRY_MS = 3000;

export interface CanvasStoreState {
  hydrated: boolean;
  loadError: boolean;
  /** "cache" while the device is unreachable: the copy is read-only and nothing is written. */
  source: 'server' | 'cache' | null;
  /** Every listed canvas has arrived; until then counts, "recent" and missing canvases are unknown. */
  complete: boolean;
  projects: CanvasRecord[];
  templates: CanvasRecord[];
  createProject(title?: string): string | null;
  importProject(record: Partial<CanvasRecord>): string | null;
  renameProject(id: string, title: string): void;
  updateProject(id: string, patch: Partial<CanvasRecord>): void;
  deleteProjects(ids: string[]): void;
  saveAsTemplate(id: string, title?: string): string | null;
  createFromTemplate(templateId: string): string | null;
  deleteTemplates(ids: string[]): void;
  renameTemplate(id: string, title: string): void;
}

export const currentCanvasUser = (): string | null => {
  const id = useSessionStore.getState().user?.id;
  return id === undefined || id === null || id === '' ? null : String(id);
};

let device: CanvasDevice = deviceCanvases;
let userId: string | null = currentCanvasUser();
let retryTimer: ReturnType<typeof setTimeout> | null = null;
let loadGeneration = 0;

const cacheKey = () => accountKey(CANVAS_CACHE_KEY, userId);

function writeCache(text: string | null): void {
  try {
    if (text === null) localStorage.removeItem(cacheKey());
    else localStorage.setItem(cacheKey(), text);
  } catch {
    localStorage.removeItem(cacheKey()); // over quota: better no cache than a stale one
  }
}

const imageFiles = createBlobStore(deviceBackend, storeName(undefined, 'image_files'));

/**
 * After a canvas is deleted on the device, the stored pictures no other canvas or template names
 * go too. Only with the whole list loaded: an unloaded canvas might still use them.
 */
function dropImagesOf(record: CanvasRecord): void {
  const { complete, source, projects, templates } = useCanvasStore.getState();
  if (!complete || source !== 'server') return;
  for (const key of unreferencedImageKeys([record], [...projects, ...templates])) {
    imageFiles.remove(key).catch(() => {}); // a picture left behind costs space, nothing else
  }
}

const saver = new CanvasSaver({ device: deviceProxy(), writeCache, deleted: dropImagesOf });

/** The saver reaches the device through this, so tests can swap it. */
function deviceProxy(): CanvasDevice {
  return {
    list: () => device.list(),
    get: (id) => device.get(id),
    put: (id, record, title, signal) => device.put(id, record, title, signal),
    remove: (id, signal) => device.remove(id, signal),
    readTemplates: () => device.readTemplates(),
    writeTemplates: (text) => device.writeTemplates(text),
  };
}

const now = () => new Date().toISOString();

function emptyCanvas(title: string): CanvasRecord {
  const time = now();
  return {
    id: nanoid(),
    title,
    createdAt: time,
    updatedAt: time,
    nodes: [],
    connections: [],
    chatSessions: [],
    activeChatId: null,
    backgroundMode: 'dots',
    showImageInfo: false,
    viewport: { x: 0, y: 0, k: 1 },
    directorMode: false,
  };
}

/** The fields a template shares with its canvases, deep-copied; chats never travel with it. */
function templateCopy(source: CanvasRecord, title: string): CanvasRecord {
  const copy = structuredClone({
    nodes: source.nodes,
    connections: source.connections,
    backgroundMode: source.backgroundMode,
    showImageInfo: source.showImageInfo,
    viewport: source.viewport,
    directorMode: source.directorMode,
  });
  return { ...emptyCanvas(title), ...copy };
}

const saveState = (): SaveState => {
  const { projects, templates, complete } = useCanvasStore.getState();
  return { projects, templates, complete };
};

export const useCanvasStore = create<CanvasStoreState>()((set, get) => {
  /** Every write goes through here: refused on the read-only cache copy, saved after a server load. */
  const change = (projects: CanvasRecord[]): boolean => {
    if (get().source !== 'server') return false;
    set({ projects });
    saver.schedule(saveState);
    return true;
  };
  const changeTemplates = (templates: CanvasRecord[]): boolean => {
    if (get().source !== 'server') return false;
    set({ templates });
    saver.schedule(saveState);
    return true;
  };
  return {
    hydrated: false,
    loadError: false,
    source: null,
    complete: false,
    projects: [],
    templates: [],
    createProject: (title = '未命名画布') => {
      const record = emptyCanvas(title);
      return change([record, ...get().projects]) ? record.id : null;
    },
    importProject: (record) => {
      const imported: CanvasRecord = { ...emptyCanvas('导入画布'), ...record, id: nanoid(), updatedAt: now() };
      imported.createdAt = record.createdAt ?? imported.updatedAt;
      return change([imported, ...get().projects]) ? imported.id : null;
    },
    renameProject: (id, title) => {
      const trimmed = title.trim();
      if (!trimmed) return;
      change(get().projects.map((p) => (p.id === id ? { ...p, title: trimmed, updatedAt: now() } : p)));
    },
    updateProject: (id, patch) => {
      change(get().projects.map((p) => (p.id === id ? { ...p, ...patch, updatedAt: now() } : p)));
    },
    deleteProjects: (ids) => {
      const gone = new Set(ids);
      change(get().projects.filter((p) => !gone.has(p.id)));
    },
    saveAsTemplate: (id, title) => {
      const source = get().projects.find((p) => p.id === id);
      if (!source) return null;
      const template = templateCopy(source, (title ?? source.title).trim() || '未命名模板');
      return changeTemplates([template, ...get().templates]) ? template.id : null;
    },
    createFromTemplate: (templateId) => {
      const template = get().templates.find((t) => t.id === templateId);
      if (!template) return null;
      const record = templateCopy(template, template.title);
      return change([record, ...get().projects]) ? record.id : null;
    },
    deleteTemplates: (ids) => {
      const gone = new Set(ids);
      changeTemplates(get().templates.filter((t) => !gone.has(t.id)));
    },
    renameTemplate: (id, title) => {
      const trimmed = title.trim();
      if (!trimmed) return;
      changeTemplates(get().templates.map((t) => (t.id === id ? { ...t, title: trimmed, updatedAt: now() } : t)));
    },
  };
});

/** The canvas as last saved on the device: what survives a reload. */
export const savedCanvas = (id: string): CanvasRecord | undefined => saver.savedRecord(id);

/** Shows the first page of the device's canvases at once and adds the rest as they arrive. */
function takePage(page: LoadedPage): void {
  saver.remember(page.projects);
  if (page.templates) {
    saver.allowTemplateWrites(page.templates.readable);
    const { list } = page.templates;
    useCanvasStore.setState({ hydrated: true, loadError: false, source: 'server', complete: false, projects: page.projects, templates: list });
  } else {
    useCanvasStore.setState((state) => ({ projects: [...state.projects, ...page.projects] }));
  }
}

/** Loads from the device, else from the cache; retries every 3 s until the device answers. */
export async function loadCanvasStore(): Promise<void> {
  const generation = ++loadGeneration;
  if (retryTimer) clearTimeout(retryTimer);
  retryTimer = null;
  const current = () => generation === loadGeneration;
  try {
    await loadFromDevice(device, (page) => {
      if (current()) takePage(page);
      return current();
    });
    if (!current()) return;
    useCanvasStore.setState({ complete: true });
    await saver.save(saveState());
    return;
  } catch {
    if (!current()) return;
  }
  try {
    const cached = loadFromCache(localStorage.getItem(cacheKey()));
    useCanvasStore.setState({ hydrated: true, loadError: false, source: 'cache', complete: true, ...cached });
  } catch {
    useCanvasStore.setState({ loadError: true });
  }
  // the cached copy is read-only, so keep trying to reach the device
  retryTimer = setTimeout(() => void loadCanvasStore(), LOAD_RETRY_MS);
}

export function resetCanvasStoreForAccountSwitch(nextUserId: string | null): Promise<void> {
  saver.reset();
  userId = nextUserId;
  useCanvasStore.setState({ hydrated: false, loadError: false, source: null, complete: false, projects: [], templates: [] });
  return loadCanvasStore();
}

export function useCanvasDeviceForTests(replacement: CanvasDevice | null, user: string | null = null): void {
  device = replacement ?? deviceCanvases;
  saver.reset();
  userId = user;
  loadGeneration += 1;
  if (retryTimer) clearTimeout(retryTimer);
  retryTimer = null;
}

