import { formatBeijingTime } from '../../shared/time/beijing';

export const CALL_LOG_PAGE_SIZE = 20;

export interface CallLogEntry {
  ts?: unknown;
  request?: unknown;
  status?: unknown;
  ms?: unknown;
  url?: unknown;
  response?: unknown;
  error?: unknown;
}

export type StatusTone = 'failed' | 'ok' | 'other' | 'none';

export interface CallLogRow {
  time: string;
  model: string;
  statusTone: StatusTone;
  statusText: string;
  duration: string;
  endpoint: string;
  endpointFull: string;
  errorSummary: string;
  request: string;
  error: string;
  response: string;
}

const cut = (text: string, length: number) => (text.length > length ? `${text.slice(0, length)}…` : text);

function endpointOf(url: unknown): string {
  const text = typeof url === 'string' ? url : '';
  const at = text.indexOf('/v1');
  return at < 0 ? text : text.slice(at);
}

function status(entry: CallLogEntry): { statusTone: StatusTone; statusText: string } {
  if (entry.error) return { statusTone: 'failed', statusText: '失败' };
  if (typeof entry.status !== 'number') return { statusTone: 'none', statusText: '-' };
  return { statusTone: entry.status >= 200 && entry.status <= 299 ? 'ok' : 'other', statusText: String(entry.status) };
}

export function callLogRow(entry: CallLogEntry): CallLogRow {
  const model = (entry.request as { model?: unknown } | undefined)?.model;
  const endpoint = endpointOf(entry.url);
  const error = typeof entry.error === 'string' ? entry.error : entry.error ? JSON.stringify(entry.error) : '';
  return {
    time: formatBeijingTime(entry.ts),
    model: typeof model === 'string' ? model : '-',
    ...status(entry),
    duration: entry.ms === undefined || entry.ms === null ? '-' : `${String(entry.ms)}ms`,
    endpoint: cut(endpoint, 60),
    endpointFull: endpoint,
    errorSummary: error ? cut(error, 80) : '—',
    request: JSON.stringify(entry.request ?? {}, null, 2),
    error,
    response: JSON.stringify(entry.response ?? null, null, 2),
  };
}

/** The log list out of whatever the device answered: a list or `{items}`/`{logs}`. */
export function callLogEntries(reply: unknown): CallLogEntry[] {
  if (Array.isArray(reply)) return reply as CallLogEntry[];
  const record = (reply ?? {}) as { items?: unknown; logs?: unknown };
  if (Array.isArray(record.items)) return record.items as CallLogEntry[];
  if (Array.isArray(record.logs)) return record.logs as CallLogEntry[];
  return [];
}
