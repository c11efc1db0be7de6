// Usage events wait here until a batch can be posted to the device.

export interface UsageRecord {
  event_id: string;
  name: string;
  props: Record<string, string | number | boolean>;
  session_id: string;
  client_version: string;
  platform: 'desktop' | 'web';
  trace_id?: string;
  occurred_at: string;
}

export const MAX_HELD = 500;
export const BATCH_SIZE = 100;
export const FLUSH_AT_COUNT = 20;
export const FLUSH_DELAY_MS = 10000;
/** Browsers refuse keepalive bodies above 64 KiB; batches stay below this so they always go kept-alive. */
export const BATCH_BYTES_LIMIT = 60 * 1024;
export const PENDING_KEY = 'qm.track.pending';
const BACKOFF_BASE_MS = 30000;
const BACKOFF_MAX_MS = 300000;

export interface QueueEnvironment {
  post(events: UsageRecord[]): Promise<void>;
  hasDeviceToken(): boolean;
  read(key: string): string | null;
  write(key: string, value: string): void;
  remove(key: string): void;
}

export const backoffMs = (failures: number): number => Math.min(BACKOFF_BASE_MS * 2 ** (failures - 1), BACKOFF_MAX_MS);

const byteLength = (value: unknown): number => new TextEncoder().encode(JSON.stringify(value)).length;
const ENVELOPE_BYTES = byteLength({ events: [] });

function parsePending(text: string | null): UsageRecord[] {
  if (!text) return [];
  try {
    const list: unknown = JSON.parse(text);
    return Array.isArray(list) ? list.filter((entry) => typeof entry === 'object' && entry !== null) : [];
  } catch {
    return [];
  }
}

export class UsageQueue {
  private events: UsageRecord[] = [];
  private failures = 0;
  private timer: ReturnType<typeof setTimeout> | null = null;
  private inFlight: UsageRecord[] = [];

  constructor(private readonly env: QueueEnvironment) {}

  get size(): number {
    return this.events.length;
  }

  add(record: UsageRecord): void {
    this.events.push(record);
    this.trim();
    if (this.failures === 0 && this.events.length >= FLUSH_AT_COUNT) void this.flush();
    else this.schedule(FLUSH_DELAY_MS);
  }

  /** Puts the events stored by an earlier page in front and flushes them a little later. */
  restore(): void {
    const stored = parsePending(this.env.read(PENDING_KEY));
    this.env.remove(PENDING_KEY);
    if (!stored.length) return;
    this.events = [...stored, ...this.events];
    this.trim();
    this.schedule(FLUSH_DELAY_MS);
  }

  /**
   * Keeps the newest undelivered events (a post still on its way included) for the next page, then
   * tries to send them. A post whose answer this page still sees takes its events out of the saved
   * copy; one that never answers leaves them to the next page, so nothing is lost.
   */
  persistAndFlush(): void {
    const undelivered = [...this.inFlight, ...this.events].slice(-MAX_HELD);
    if (undelivered.length) this.env.write(PENDING_KEY, JSON.stringify(undelivered));
    void this.flush();
  }

  async flush(): Promise<void> {
    if (this.inFlight.length) return;
    this.clearTimer();
    const batch = this.takeBatch();
    if (!batch.length) return;
    if (!this.env.hasDeviceToken()) {
      // nobody to send them for: dropped, and the rest follow
      if (this.events.length) void this.flush();
      return;
    }
    this.inFlight = batch;
    try {
      await this.env.post(batch);
      this.inFlight = [];
      this.dropFromSavedCopy(batch);
      this.failures = 0;
      if (this.events.length) void this.flush();
    } catch {
      this.inFlight = [];
      this.events = [...batch, ...this.events];
      this.trim();
      this.failures += 1;
      this.schedule(backoffMs(this.failures), true);
    }
  }

  /** Delivered events leave the copy saved for the next page. */
  private dropFromSavedCopy(batch: UsageRecord[]): void {
    const text = this.env.read(PENDING_KEY);
    if (text === null) return;
    const delivered = new Set(batch.map((event) => event.event_id));
    const saved = parsePending(text);
    const kept = saved.filter((event) => !delivered.has(event.event_id));
    if (kept.length === saved.length) return;
    if (kept.length) this.env.write(PENDING_KEY, JSON.stringify(kept));
    else this.env.remove(PENDING_KEY);
  }

  /** Up to 100 events whose body stays under the keepalive limit (always at least one). */
  private takeBatch(): UsageRecord[] {
    let bytes = ENVELOPE_BYTES;
    let count = 0;
    while (count < Math.min(BATCH_SIZE, this.events.length)) {
      const next = byteLength(this.events[count]) + (count ? 1 : 0);
      if (count > 0 && bytes + next > BATCH_BYTES_LIMIT) break;
      bytes += next;
      count += 1;
    }
    return this.events.splice(0, count);
  }

  private trim(): void {
    if (this.events.length > MAX_HELD) this.events = this.events.slice(-MAX_HELD);
  }

  private schedule(delayMs: number, replace = false): void {
    if (this.timer !== null && !replace) return;
    this.clearTimer();
    this.timer = setTimeout(() => {
      this.timer = null;
      void this.flush();
    }, delayMs);
  }

  private clearTimer(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }
}
