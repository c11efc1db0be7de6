import { displayStatus, isDone, setTime, type RunRecord, type TaskRecord } from '../../model/record';
import { badgeWord } from '../../model/vocabulary';
import { readDeviceInstant } from '../../time/deviceTime';
import { scheduleDescription } from '../../time/schedule';
import { localTime } from '../localTime';

// Texts of the task page that are derived from the record: sub-assistant, today's children,
// summaries and the activity timeline.

export function subagentStatusWord(status: string | undefined): string {
  return ({ active: '活跃', archived: '已归档', disabled: '已停用' } as Record<string, string>)[status ?? ''] ?? (status || '未知');
}

export function subagentScopeWord(scope: string | undefined): string {
  return ({ plan_only: '计划专用', reusable: '可复用' } as Record<string, string>)[scope ?? ''] ?? (scope || '未标记');
}

/** Skills given as a list, a JSON array text or a comma-separated text. */
export function skillNames(skills: unknown): string[] {
  let list: unknown = skills;
  if (typeof skills === 'string') {
    try {
      list = skills.trim().startsWith('[') ? JSON.parse(skills) : skills.split(/[,，]/);
    } catch {
      list = skills.split(/[,，]/);
    }
  }
  return Array.isArray(list) ? list.map((entry) => String(entry ?? '').trim()).filter(Boolean) : [];
}

const localDate = (instant: number) => {
  const date = new Date(instant);
  return `${date.getFullYear()}-${date.getMonth()}-${date.getDate()}`;
};

/** Children whose scheduled time falls on the browser's today. */
export function todayChildren(children: readonly TaskRecord[], now = Date.now()): TaskRecord[] {
  return children.filter((child) => {
    const instant = readDeviceInstant(child.schedule_at, child.server_time_offset_minutes);
    return instant !== undefined && localDate(instant) === localDate(now);
  });
}

export interface ChildSummary {
  text: string;
  error: boolean;
  time?: string;
}

/** A child's summary: the latest run with a handoff or error (else the last run), then the child's own texts. */
export function childSummary(child: TaskRecord, runs: readonly RunRecord[]): ChildSummary | undefined {
  const run = [...runs].reverse().find((entry) => entry.handoff?.trim() || entry.error_msg?.trim()) ?? runs[runs.length - 1];
  const time = setTime(run?.finished_at) ?? setTime(run?.started_at) ?? setTime(child.updated_at);
  if (run?.handoff?.trim()) return { text: run.handoff, error: false, time };
  if (child.result?.trim()) return { text: child.result, error: false, time };
  if (run?.error_msg?.trim()) return { text: run.error_msg, error: true, time };
  if (child.error_msg?.trim()) return { text: child.error_msg, error: true, time };
  return undefined;
}

export function activityLines(task: TaskRecord, progressCount: number): string[] {
  const status = displayStatus(task);
  const offset = task.server_time_offset_minutes;
  const when = (text: string | undefined) => localTime(text, offset, '—');
  const lines = [`任务创建并入队 · ${when(task.queued_at)}`];
  const finished = isDone(status) || status === 'failed' || status === 'cancelled';
  if ((status === 'running' || status === 'waiting' || finished) && setTime(task.started_at)) lines.push(`开始执行 · ${when(task.started_at)}`);
  if (progressCount > 0) lines.push(`已产生 ${progressCount} 条执行记录`);
  if (status === 'paused') lines.push(`任务树已暂停${task.paused_from_status ? ` · 暂停前状态：${badgeWord(task.paused_from_status)}` : ''}`);
  if (status === 'waiting') lines.push('暂停等待人工输入');
  if (status === 'scheduled') lines.push(`${badgeWord(status)} · ${scheduleDescription(task)}`);
  if (finished) lines.push(`${badgeWord(status)} · ${when(task.finished_at)}`);
  return lines;
}

export function creatorLine(task: TaskRecord, user: { display_name?: string; username?: string } | null | undefined): string {
  const name = user?.display_name?.trim() || user?.username?.trim() || '我';
  return `${name} 创建了任务 · ${localTime(task.queued_at, task.server_time_offset_minutes, '—')}`;
}
