// The task record as the device sends it, read defensively: every screen works on these readers.

export type TaskStatus =
  | 'backlog'
  | 'queued'
  | 'scheduled'
  | 'running'
  | 'waiting'
  | 'paused'
  | 'done'
  | 'done_warn'
  | 'failed'
  | 'cancelled';

export type TaskKind = 'job' | 'plan' | 'note';

export interface Subagent {
  name?: string;
  description?: string;
  status?: string;
  scope?: string;
  skills?: unknown;
}

export interface TaskRecord {
  id: string;
  name?: string;
  input?: string;
  kind?: string;
  status?: string;
  paused?: boolean;
  paused_from_status?: string;
  parent_task_id?: string;
  agent_id?: string;
  subagent?: Subagent | null;
  priority?: number;
  sort_order?: number;
  queued_at?: string;
  started_at?: string;
  finished_at?: string;
  updated_at?: string;
  automation_mode?: string;
  schedule_at?: string;
  schedule_cron?: string;
  schedule_tz?: string;
  heartbeat_interval_s?: number;
  heartbeat_timeout_s?: number;
  result?: string;
  error_msg?: string;
  config_json?: string;
  context_json?: string;
  slot_id?: number;
  server_time_offset_minutes?: number;
  topic_id?: string;
}

export interface RunRecord {
  id: string;
  seq?: number;
  status?: string;
  started_at?: string;
  finished_at?: string;
  handoff?: string;
  error_msg?: string;
}

export const TASK_STATUSES: readonly TaskStatus[] = [
  'backlog',
  'queued',
  'scheduled',
  'running',
  'waiting',
  'paused',
  'done',
  'done_warn',
  'failed',
  'cancelled',
];

/** `paused` while the tree flag is set, else the status; missing counts as `backlog`. Unknown values pass through. */
export function displayStatus(task: Pick<TaskRecord, 'paused' | 'status'>): string {
  if (task.paused) return 'paused';
  return task.status || 'backlog';
}

export function isKnownStatus(status: string): status is TaskStatus {
  return (TASK_STATUSES as readonly string[]).includes(status);
}

export function taskKind(task: Pick<TaskRecord, 'kind'>): TaskKind {
  return task.kind === 'plan' || task.kind === 'note' ? task.kind : 'job';
}

export function isDone(status: string): boolean {
  return status === 'done' || status === 'done_warn';
}

/** A device time, or undefined for blank texts and the zero time the device writes for "not set". */
export function setTime(value: string | undefined | null): string | undefined {
  if (!value || value.startsWith('0001-01-01T00:00:00')) return undefined;
  return value;
}

function readObject(text: string | undefined): Record<string, unknown> {
  if (!text) return {};
  try {
    const value: unknown = JSON.parse(text);
    return value && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
  } catch {
    return {};
  }
}

export interface TaskConfig {
  model?: string;
  connectionIds: string[];
}

export function readConfig(task: Pick<TaskRecord, 'config_json'>): TaskConfig {
  const config = readObject(task.config_json);
  const ids = Array.isArray(config.connection_ids) ? config.connection_ids.filter((id) => typeof id === 'string') : [];
  return { model: typeof config.model === 'string' && config.model ? config.model : undefined, connectionIds: ids };
}

export interface TaskContext {
  waitingQuestion?: string;
  autoRetryCount?: number;
}

export function readContext(task: Pick<TaskRecord, 'context_json'>): TaskContext {
  const context = readObject(task.context_json);
  const question = context.waiting_question;
  const retries = context.subtask_auto_retry_count;
  return {
    waitingQuestion: typeof question === 'string' && question.trim() ? question : undefined,
    autoRetryCount: typeof retries === 'number' && Number.isFinite(retries) ? retries : undefined,
  };
}

/** The title shown for a task: name, else the instruction text, else the fixed fallback; trimmed. */
export function taskTitle(task: Pick<TaskRecord, 'name' | 'input'>): string {
  return task.name?.trim() || task.input?.trim() || '未命名任务';
}

const DAY_PLAN = /^第([1-9]\d*)天$/;

/** The day number of a child plan named "第N天" (positive, no leading zero), else undefined. */
export function dayPlanNumber(name: string | undefined): number | undefined {
  const match = DAY_PLAN.exec((name ?? '').trim());
  return match ? Number(match[1]) : undefined;
}

const FILE_REFERENCE = /file:([A-Za-z0-9_-]+)/g;

/** The distinct file ids a markdown text refers to as `file:<id>`, in order of first mention. */
export function fileReferences(text: string | undefined): string[] {
  const ids = new Set<string>();
  for (const match of (text ?? '').matchAll(FILE_REFERENCE)) ids.add(match[1]);
  return [...ids];
}
