import type { CanvasDevice } from './canvasDevice';
import { persistableRecord } from './persistable';
import { planSave, type SavedForms } from './savePlan';
import type { CanvasRecord } from './types';

export const SAVE_DEBOUNCE_MS = 400;
/** The cache is only worth its local-storage space below this much text. */
export const CACHE_BUDGET_CHARS = 2 * 1024 * 1024;

/** What a save writes, read when it runs so pages loaded meanwhile are never taken for deletions. */
export interface SaveState {
  projects: CanvasRecord[];
  templates: CanvasRecord[];
  /** False while later pages of the device list are still loading: the cache would hold only part. */
  complete: boolean;
}

export interface SaverContext {
  device: CanvasDevice;
  writeCache(text: string | null): void;
  /** A canvas is gone from the device; its last saved form, for clean-up of what only it used. */
  deleted?(record: CanvasRecord): void;
}

/**
 * Writes the canvas list back after changes: one PUT in flight per canvas with the newest form
 * queued, deletes only of canvases this page loaded, templates only after a readable template list.
 */
export class CanvasSaver {
  private saved: SavedForms = { texts: new Map(), objects: new Map() };
  private timer: ReturnType<typeof setTimeout> | null = null;
  private controller = new AbortController();
  private inFlight = new Map<string, Promise<void>>();
  private queued = new Map<string, { project: CanvasRecord; record: CanvasRecord; text: string }>();
  private templatesWritable = false;

  constructor(private readonly context: SaverContext) {}

  /** After a server load, page by page: these forms are what the device holds. */
  remember(projects: CanvasRecord[]): void {
    for (const project of projects) {
      this.saved.texts.set(project.id, JSON.stringify(persistableRecord(project)));
      this.saved.objects.set(project.id, project);
    }
  }

  /** False when the template entry could not be read: the list must then not be written over. */
  allowTemplateWrites(readable: boolean): void {
    this.templatesWritable = readable;
  }

  /** The form of a canvas the device is known to hold. */
  savedRecord(id: string): CanvasRecord | undefined {
    return this.saved.objects.get(id);
  }

  schedule(read: () => SaveState): void {
    if (this.timer) clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.timer = null;
      void this.save(read());
    }, SAVE_DEBOUNCE_MS);
  }

  /** Drops everything pending and aborts writes in flight: nothing reaches the next account's device. */
  reset(): void {
    if (this.timer) clearTimeout(this.timer);
    this.timer = null;
    this.controller.abort();
    this.controller = new AbortController();
    this.saved = { texts: new Map(), objects: new Map() };
    // fresh maps: runs of the previous account finish against the old ones
    this.inFlight = new Map();
    this.queued = new Map();
    this.templatesWritable = false;
  }

  async save({ projects, templates, complete }: SaveState): Promise<void> {
    const { device } = this.context;
    const signal = this.controller.signal;
    const plan = planSave(projects, this.saved);
    const work: Array<Promise<unknown>> = [];
    for (const id of plan.deletes) {
      work.push(
        device.remove(id, signal).then(
          () => {
            if (signal.aborted) return;
            const record = this.saved.objects.get(id);
            this.forget(id);
            if (record) this.context.deleted?.(record);
          },
          () => {}, // stays remembered: the next save tries again
        ),
      );
    }
    for (const put of plan.puts) work.push(this.put(put, signal));
    if (this.templatesWritable) {
      work.push(device.writeTemplates(JSON.stringify(templates.map(persistableRecord))).catch(() => {}));
    }
    await Promise.all(work);
    if (signal.aborted || !complete) return;
    const cache = JSON.stringify({ state: { projects: projects.map(persistableRecord), templates: templates.map(persistableRecord) }, version: 0 });
    this.context.writeCache(cache.length <= CACHE_BUDGET_CHARS ? cache : null);
  }

  private forget(id: string): void {
    this.saved.texts.delete(id);
    this.saved.objects.delete(id);
  }

  private put(form: { project: CanvasRecord; record: CanvasRecord; text: string }, signal: AbortSignal): Promise<void> {
    const id = form.project.id;
    const { inFlight, queued } = this;
    const running = inFlight.get(id);
    if (running) {
      queued.set(id, form);
      return running;
    }
    const run = (async () => {
      let next: typeof form | undefined = form;
      while (next && !signal.aborted) {
        const current: typeof form = next;
        try {
          await this.context.device.put(id, current.record, current.project.title, signal);
          if (!signal.aborted) {
            this.saved.texts.set(id, current.text);
            this.saved.objects.set(id, current.project);
          }
        } catch {
          // not remembered: the next save writes it again
        }
        next = queued.get(id);
        queued.delete(id);
      }
      inFlight.delete(id);
    })();
    inFlight.set(id, run);
    return run;
  }
}
