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
/**
 * Ids a page handed to a kept-alive post as it went away. The engine delivers that post after the
 * page is gone, where no answer can reach it, so the next page skips these ids instead of sending
 * them twice; an answer the page still sees clears the note.
 */
export const SENT_KEY = 'qm.track.sent';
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

function parseList(text: string | null): unknown[] {
  if (!text) return [];
  try {
    const list: unknown = JSON.parse(text);
    return Array.isArray(list) ? list : [];
  } catch {
    return [];
  }
}

const parsePending = (text: string | null): UsageRecord[] =>
  parseList(text).filter((entry): entry is UsageRecord => typeof entry === 'object' && entry !== null);

const parseIds = (text: string | null): Set<string> =>
  new Set(parseList(text).filter((id): id is string => typeof id === 'string'));

const idsOf = (events: UsageRecord[]): Set<string> => new Set(events.map((event) => event.event_id));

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
    const sent = parseIds(this.env.read(SENT_KEY));
    const stored = parsePending(this.env.read(PENDING_KEY)).filter((event) => !sent.has(event.event_id));
    this.env.remove(PENDING_KEY);
    this.env.remove(SENT_KEY);
    if (!stored.length) return;
    this.events = [...stored, ...this.events];
    this.trim();
    this.schedule(FLUSH_DELAY_MS);
  }

  /**
   * Keeps the newest undelivered events (a post still on its way included) for the next page, then
   * tries to send them; the batch on its way is noted as sent. A post whose answer this page still
   * sees takes its events out of the saved copy on success, or out of the note on failure.
   */
  persistAndFlush(): void {
    const unsent = [...this.inFlight, ...this.events].slice(-MAX_HELD);
    if (unsent.length) this.env.write(PENDING_KEY, JSON.stringify(unsent));
    void this.flush();
    if (this.inFlight.length) this.env.write(SENT_KEY, JSON.stringify([...idsOf(this.inFlight)]));
    else this.env.remove(SENT_KEY);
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
      this.settleNotes(batch, true);
      this.failures = 0;
      if (this.events.length) void this.flush();
    } catch {
      this.inFlight = [];
      this.settleNotes(batch, false);
      this.events = [...batch, ...this.events];
      this.trim();
      this.failures += 1;
      this.schedule(backoffMs(this.failures), true);
    }
  }

  /** A batch's answer: delivered events leave the saved copy; either way the batch is no longer noted as sent. */
  private settleNotes(batch: UsageRecord[], delivered: boolean): void {
    const ids = idsOf(batch);
    this.dropIds(SENT_KEY, ids, (text) => [...parseIds(text)], (id) => id);
    if (delivered) this.dropIds(PENDING_KEY, ids, parsePending, (event) => event.event_id);
  }

  private dropIds<T>(key: string, ids: Set<string>, parse: (text: string | null) => T[], idOf: (entry: T) => string): void {
    const text = this.env.read(key);
    if (text === null) return;
    const entries = parse(text);
    const kept = entries.filter((entry) => !ids.has(idOf(entry)));
    if (kept.length === entries.length) return;
    if (kept.length) this.env.write(key, JSON.stringify(kept));
    else this.env.remove(key);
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
