import { calendarGroup, groupStyle } from '../model/vocabulary';
import { addDays, monthGrid, sliceClock, sliceDate } from './dates';

// Month-view layout: day entries, week segments, lanes, row capacity and size tiers. No DOM here.

export interface CalendarSubPlan {
  expected_execution_at?: string;
  parent_task_id?: string;
  status?: string;
  actual_started_at?: string;
  actual_finished_at?: string;
}

export interface CalendarPlan {
  id: string;
  name?: string;
  status?: string;
  expected_start_at?: string;
  expected_end_at?: string;
  sub_plans?: CalendarSubPlan[];
}

export interface DayEntry {
  id: string;
  calendarPlanId: string;
  planId: string;
  name: string;
  status: string;
  planStatus: string;
  expectedAt: string;
  actualStart?: string;
  actualFinish?: string;
  date: string;
  time: string;
}

export function readCalendarPlans(reply: unknown): CalendarPlan[] {
  const plans = (reply as { plans?: unknown } | null)?.plans;
  return Array.isArray(plans) ? plans.filter((plan): plan is CalendarPlan => !!plan && typeof plan.id === 'string') : [];
}

/** One entry per sub-plan dated inside the month. */
export function dayEntries(plans: readonly CalendarPlan[], month: string): DayEntry[] {
  const prefix = `${month}-`;
  const entries: DayEntry[] = [];
  for (const plan of plans) {
    for (const sub of plan.sub_plans ?? []) {
      const date = sliceDate(sub.expected_execution_at);
      if (!date.startsWith(prefix)) continue;
      entries.push({
        id: `${plan.id}-${sub.expected_execution_at}`,
        calendarPlanId: plan.id,
        planId: sub.parent_task_id || plan.id,
        name: plan.name || '未命名任务',
        status: sub.status || 'backlog',
        planStatus: plan.status || 'backlog',
        expectedAt: sub.expected_execution_at!,
        actualStart: sub.actual_started_at,
        actualFinish: sub.actual_finished_at,
        date,
        time: sliceClock(sub.expected_execution_at),
      });
    }
  }
  return entries;
}

export const entryColor = (status: string) => groupStyle(calendarGroup(status)).color;

/** Per calendar plan: the month's day entries and those in the completed group. */
export function dayCounts(entries: readonly DayEntry[]): Map<string, { done: number; total: number }> {
  const counts = new Map<string, { done: number; total: number }>();
  for (const entry of entries) {
    const count = counts.get(entry.calendarPlanId) ?? { done: 0, total: 0 };
    count.total++;
    if (calendarGroup(entry.status) === 'completed') count.done++;
    counts.set(entry.calendarPlanId, count);
  }
  return counts;
}

export interface Segment {
  planId: string;
  name: string;
  planStatus: string;
  days: { date: string; column: number; entries: DayEntry[] }[];
  first: number;
  last: number;
  continuesBefore: boolean;
  continuesAfter: boolean;
  lane: number;
}

export interface WeekLayout {
  dates: string[];
  segments: Segment[];
  laneCount: number;
}

function byPlanAndDate(entries: readonly DayEntry[]) {
  const plans = new Map<string, Map<string, DayEntry[]>>();
  for (const entry of entries) {
    let days = plans.get(entry.calendarPlanId);
    if (!days) plans.set(entry.calendarPlanId, (days = new Map()));
    const list = days.get(entry.date);
    if (list) list.push(entry);
    else days.set(entry.date, [entry]);
  }
  return plans;
}

function weekRuns(dates: string[], days: Map<string, DayEntry[]>) {
  const runs: Segment['days'][] = [];
  let current: Segment['days'] = [];
  dates.forEach((date, column) => {
    const entries = days.get(date);
    if (entries) current.push({ date, column, entries });
    else if (current.length) {
      runs.push(current);
      current = [];
    }
  });
  if (current.length) runs.push(current);
  return runs;
}

/** Lanes: first column, then a continuing plan's previous lane, then longer first; lowest free lane. */
export function assignLanes(segments: Omit<Segment, 'lane'>[], previous: Map<string, number>): Segment[] {
  const priorLane = (segment: Omit<Segment, 'lane'>) =>
    segment.continuesBefore ? (previous.get(segment.planId) ?? Infinity) : Infinity;
  const ordered = segments
    .map((segment) => ({ segment, prior: priorLane(segment) }))
    .sort((a, b) => a.segment.first - b.segment.first || a.prior - b.prior || b.segment.last - b.segment.first - (a.segment.last - a.segment.first))
    .map(({ segment }) => segment);
  const laneEnds: number[] = [];
  return ordered.map((segment) => {
    let lane = 0;
    while (lane < laneEnds.length && laneEnds[lane] >= segment.first) lane++;
    laneEnds[lane] = segment.last;
    return { ...segment, lane };
  });
}

/** Six week rows of the month, with segments in lanes carried from week to week. */
export function layoutMonth(month: string, entries: readonly DayEntry[]): WeekLayout[] {
  const grid = monthGrid(month);
  const plans = byPlanAndDate(entries);
  let previous = new Map<string, number>();
  const weeks: WeekLayout[] = [];
  for (let week = 0; week < 6; week++) {
    const dates = grid.slice(week * 7, week * 7 + 7);
    const [dayBefore, dayAfter] = [addDays(dates[0], -1), addDays(dates[6], 1)];
    const raw: Omit<Segment, 'lane'>[] = [];
    for (const [planId, days] of plans) {
      for (const run of weekRuns(dates, days)) {
        const [head, tail] = [run[0], run[run.length - 1]];
        const entry = head.entries[0];
        raw.push({
          planId,
          name: entry.name,
          planStatus: entry.planStatus,
          days: run,
          first: head.column,
          last: tail.column,
          continuesBefore: head.column === 0 && days.has(dayBefore),
          continuesAfter: tail.column === 6 && days.has(dayAfter),
        });
      }
    }
    const segments = assignLanes(raw, previous);
    previous = new Map(segments.map((segment) => [segment.planId, segment.lane]));
    weeks.push({ dates, segments, laneCount: segments.reduce((max, segment) => Math.max(max, segment.lane + 1), 0) });
  }
  return weeks;
}

export interface Tier {
  tier: 1 | 2 | 3 | 4;
  bar: number;
  title: number;
  font: number;
  mark: number;
  gap: number;
  showsCount: boolean;
  layered: boolean;
}

export const TIERS: readonly Tier[] = [
  { tier: 1, bar: 40, title: 24, font: 12, mark: 4, gap: 4, showsCount: true, layered: true },
  { tier: 2, bar: 34, title: 20, font: 12, mark: 3, gap: 4, showsCount: true, layered: true },
  { tier: 3, bar: 24, title: 15, font: 11, mark: 2, gap: 3, showsCount: true, layered: true },
  { tier: 4, bar: 17, title: 13, font: 11, mark: 2, gap: 2, showsCount: false, layered: false },
];

/** Lanes a row of height h holds; 4 until measured. */
export function rowCapacity(height: number | undefined): number {
  if (height === undefined) return 4;
  return Math.max(1, Math.floor((height - 2) / 19));
}

export const rowHeight = (lanes: number, tier: Tier) => lanes * (tier.bar + tier.gap) + 2;

export function chooseTier(visible: number, height: number | undefined): Tier {
  const start = Math.min(Math.max(visible, 1), 4);
  const fitting = TIERS.slice(start - 1).find((tier) => height === undefined || rowHeight(visible, tier) <= height);
  return fitting ?? TIERS[3];
}

export interface RowPlan {
  visible: number;
  tier: Tier;
  hidden: number[];
}

/** Visible lanes, tier and per-column hidden plan counts of one week row. */
export function planRow(week: WeekLayout, height: number | undefined): RowPlan {
  const visible = Math.min(week.laneCount, rowCapacity(height));
  const hidden = Array.from({ length: 7 }, () => 0);
  for (const segment of week.segments) {
    if (segment.lane < visible) continue;
    for (const day of segment.days) hidden[day.column]++;
  }
  return { visible, tier: chooseTier(visible, height), hidden };
}

/** Every plan on one column of a week, by lane. */
export function plansOnDay(week: WeekLayout, column: number): Segment[] {
  return week.segments
    .filter((segment) => segment.days.some((day) => day.column === column))
    .sort((a, b) => a.lane - b.lane);
}

export function dayPosition(plan: CalendarPlan | undefined, date: string): number | undefined {
  const dates = [...new Set((plan?.sub_plans ?? []).map((sub) => sliceDate(sub.expected_execution_at)).filter(Boolean))].sort();
  const index = dates.indexOf(date);
  return index < 0 ? undefined : index + 1;
}

/** "第N天" by the date's place among the plan's distinct execution dates, else "当天任务". */
export function dayLabel(plan: CalendarPlan | undefined, date: string): string {
  const position = dayPosition(plan, date);
  return position === undefined ? '当天任务' : `第${position}天`;
}
