import type { PlanOverview } from '../../model/planOverview';
import { displayStatus, setTime, type TaskRecord } from '../../model/record';
import { readDeviceInstant } from '../../time/deviceTime';

// The board's columns, activity times and completion chart, apart from the screen.

export type BoardRange = 'week' | 'month';
export const RANGE_NAMES: Record<BoardRange, string> = { week: '近 7 天', month: '本月' };

export type BoardColumn = 'completed' | 'running' | 'pending' | 'paused' | 'failed';

export const COLUMNS: readonly { column: BoardColumn; title: string; suffix: string; statuses: string[] }[] = [
  { column: 'completed', title: '已完成', suffix: '内完成', statuses: ['done', 'done_warn'] },
  { column: 'running', title: '执行中', suffix: '内开始', statuses: ['running'] },
  { column: 'pending', title: '待执行', suffix: '内入队或计划', statuses: ['queued', 'backlog', 'scheduled'] },
  { column: 'paused', title: '暂停', suffix: '内更新', statuses: ['waiting', 'paused'] },
  { column: 'failed', title: '失败', suffix: '内结束', statuses: ['failed', 'cancelled'] },
];

export function columnOf(status: string): BoardColumn {
  return COLUMNS.find((entry) => entry.statuses.includes(status))?.column ?? 'pending';
}

/** Start of the range in browser-local time: today − 6 days, or the month's first day, at 00:00. */
export function rangeStart(range: BoardRange, now: Date): number {
  return range === 'week'
    ? new Date(now.getFullYear(), now.getMonth(), now.getDate() - 6).getTime()
    : new Date(now.getFullYear(), now.getMonth(), 1).getTime();
}

// Activity groups: finished, failed, running, scheduled, queued/backlog, waiting/paused.
const ACTIVITY_GROUPS = [['done', 'done_warn'], ['failed', 'cancelled'], ['running'], ['scheduled'], ['queued', 'backlog'], ['waiting', 'paused']];
const activityGroup = (status: string) => ACTIVITY_GROUPS.findIndex((group) => group.includes(status));

/** The time one task counts with, by its status. */
function taskTime(task: TaskRecord, status: string): string | undefined {
  const first = (...times: (string | undefined)[]) => times.map(setTime).find(Boolean);
  if (['done', 'done_warn', 'failed', 'cancelled'].includes(status)) return first(task.finished_at, task.updated_at);
  if (status === 'running') return first(task.started_at, task.updated_at);
  if (status === 'scheduled') return first(task.schedule_at, task.queued_at, task.updated_at);
  if (status === 'queued' || status === 'backlog') return first(task.queued_at, task.updated_at);
  return first(task.updated_at);
}

/** The latest time among the plan's tasks whose status falls in the plan's own activity group. */
export function activityTime(overview: PlanOverview): number | undefined {
  const group = activityGroup(overview.status);
  let latest: number | undefined;
  for (const task of overview.nodes) {
    const status = displayStatus(task);
    if (activityGroup(status) !== group) continue;
    const instant = readDeviceInstant(taskTime(task, status), task.server_time_offset_minutes);
    if (instant !== undefined && (latest === undefined || instant > latest)) latest = instant;
  }
  return latest;
}

export function boardPlans(overviews: readonly PlanOverview[], range: BoardRange, now: Date): Map<BoardColumn, PlanOverview[]> {
  const start = rangeStart(range, now);
  const columns = new Map<BoardColumn, PlanOverview[]>(COLUMNS.map((entry) => [entry.column, []]));
  for (const overview of overviews) {
    const time = activityTime(overview);
    if (time === undefined || time < start || time > now.getTime()) continue;
    columns.get(columnOf(overview.status))!.push(overview);
  }
  return columns;
}

export interface ChartDay {
  date: string;
  label: string;
  count: number;
  today: boolean;
}

const localDate = (date: Date) =>
  `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, '0')}-${String(date.getDate()).padStart(2, '0')}`;

/** One bar per day of the range, counting completed units by their browser-local completion date. */
export function chartDays(unitTimes: readonly number[], range: BoardRange, now: Date): ChartDay[] {
  const count = range === 'week' ? 7 : Math.min(now.getDate(), 31);
  const first = range === 'week' ? new Date(now.getFullYear(), now.getMonth(), now.getDate() - 6) : new Date(now.getFullYear(), now.getMonth(), 1);
  const todayText = localDate(now);
  const perDay = new Map<string, number>();
  for (const time of unitTimes) {
    const key = localDate(new Date(time));
    perDay.set(key, (perDay.get(key) ?? 0) + 1);
  }
  return Array.from({ length: count }, (_, index) => {
    const day = new Date(first.getFullYear(), first.getMonth(), first.getDate() + index);
    const date = localDate(day);
    return { date, label: `${day.getMonth() + 1}-${day.getDate()}`, count: perDay.get(date) ?? 0, today: date === todayText };
  });
}

/** The chart's top: at least 4, else the largest count rounded up to an even number. */
export function chartScale(counts: readonly number[]): number {
  const largest = Math.max(0, ...counts);
  return Math.max(4, largest + (largest % 2));
}

/** A bar's height in percent: a bar with a count is at least 8 % high. */
export function barPercent(count: number, scale: number): number {
  if (count <= 0) return 0;
  return Math.max(8, (count / scale) * 100);
}
