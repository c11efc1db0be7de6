// The trace list's filters and the query they make.

export const ROOT_KINDS: Record<string, string> = {
  user_message: '用户消息',
  interrupt_answer: '回答追问',
  handoff: '接力委派',
  cron: '定时任务',
  task_run: '任务执行',
};

export const RANGES = [
  { key: '1h', label: '最近 1 小时', hours: 1 },
  { key: '24h', label: '最近 24 小时', hours: 24 },
  { key: '7d', label: '最近 7 天', hours: 168 },
  { key: 'all', label: '全部（保留期内）', hours: 0 },
] as const;

export type RangeKey = (typeof RANGES)[number]['key'];

export interface TraceFilters {
  failedOnly: boolean;
  kind: string;
  range: RangeKey;
  agentId: string;
  minDuration: string;
}

export const DEFAULT_FILTERS: TraceFilters = { failedOnly: false, kind: '', range: '24h', agentId: '', minDuration: '' };

/** ISO 8601 UTC to the second with a trailing "Z". */
export const isoSeconds = (t: number) => new Date(t).toISOString().replace(/\.\d{3}Z$/, 'Z');

export function traceQuery(filters: TraceFilters, now: number, cursor = ''): Record<string, string> {
  const hours = RANGES.find((r) => r.key === filters.range)?.hours ?? 24;
  const min = Number(filters.minDuration);
  const query: Record<string, string> = {
    status: filters.failedOnly ? 'error' : '',
    root_kind: filters.kind,
    agent_id: filters.agentId.trim(),
    min_duration_ms: filters.minDuration.trim() && Number.isFinite(min) && min >= 0 ? String(Math.floor(min)) : '',
    since: hours ? isoSeconds(now - hours * 3_600_000) : '',
    cursor,
  };
  return Object.fromEntries(Object.entries(query).filter(([, v]) => v !== ''));
}
