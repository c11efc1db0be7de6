// Turns a named event into a usage record: signed-in only, within the hourly allowance, with only
// its catalogued properties, every text masked.
import { isAllowedProperty } from './catalogue';
import { maskText } from './mask';
import type { UsageRecord } from './queue';

export const CLIENT_VERSION = '2.2.2';
export const HOURLY_LIMIT = 3000;
const HOUR_MS = 60 * 60 * 1000;

export interface RecorderEnvironment {
  hasDeviceToken(): boolean;
  oem(): string;
  platform(): 'desktop' | 'web';
  recentTraceId(): string | undefined;
  enqueue(record: UsageRecord): void;
}

function cleanProperties(name: string, props: Record<string, unknown>, oem: string): UsageRecord['props'] {
  const clean: UsageRecord['props'] = {};
  for (const [key, value] of Object.entries(props)) {
    if (!isAllowedProperty(name, key)) continue;
    if (typeof value === 'string') clean[key] = maskText(value);
    else if (typeof value === 'boolean' || (typeof value === 'number' && Number.isFinite(value))) clean[key] = value;
  }
  clean.oem = oem;
  return clean;
}

export class UsageRecorder {
  private readonly sessionId = crypto.randomUUID();
  private windowStart = Date.now();
  private accepted = 0;
  private refused = 0;

  constructor(private readonly env: RecorderEnvironment) {}

  record(name: string, props: Record<string, unknown> = {}, traceId?: string): void {
    if (!this.env.hasDeviceToken()) return;
    const now = Date.now();
    if (now - this.windowStart >= HOUR_MS) {
      const dropped = this.refused;
      this.windowStart = now;
      this.accepted = 0;
      this.refused = 0;
      if (dropped > 0) this.admit('track.dropped', { count: dropped }, undefined, now);
    }
    if (this.accepted >= HOURLY_LIMIT) {
      this.refused += 1;
      return;
    }
    this.admit(name, props, traceId, now);
  }

  private admit(name: string, props: Record<string, unknown>, traceId: string | undefined, now: number): void {
    this.accepted += 1;
    const trace = traceId ?? this.env.recentTraceId();
    const record: UsageRecord = {
      event_id: crypto.randomUUID(),
      name,
      props: cleanProperties(name, props, this.env.oem()),
      session_id: this.sessionId,
      client_version: CLIENT_VERSION,
      platform: this.env.platform(),
      ...(trace ? { trace_id: trace } : {}),
      occurred_at: new Date(now).toISOString(),
    };
    this.env.enqueue(record);
  }
}
