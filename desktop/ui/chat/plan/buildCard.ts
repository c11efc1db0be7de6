// The plan card of a conversation, built from the plan's root task and all its descendants.
import { pad2, wallParts, beijingDate } from '../../shared/time/beijing';
import { cutCodePoints } from '../../shared/text/cutCodePoints';
import { childrenByParent, dayPlanNumber, displayStatus, fileReferences, isDone, readContext, setTime, taskKind, type TaskRecord } from '../../tasks';
import {
  allDoneToday,
  countWord,
  dayName,
  daySpanName,
  failedLine,
  idleLine,
  nextDay,
  nextDayAt,
  PAUSED_LINE,
  PHASE_WORDS,
  PLAN_FALLBACK_TITLE,
  PLAN_FINISHED,
  runningLine,
  TODAY,
  waitingLine,
  waitingWhileRunning,
} from './texts';

export type StepState = 'pending' | 'scheduled' | 'running' | 'waiting' | 'done' | 'done_warn' | 'failed' | 'cancelled';
export type Phase = 'paused' | 'waiting' | 'running' | 'failed' | 'done' | 'idle';

export interface PlanStep {
  id: string;
  name: string;
  agent: string;
  state: StepState;
  files: string[];
  retryCount: number;
  error: string;
  waitingQuestion: string;
}

export interface LaterEntry {
  name: string;
  start: string;
  count: number;
  items: string[];
}

export interface PlanCard {
  rootId: string;
  title: string;
  dayNumber: number;
  phase: Phase;
  steps: PlanStep[];
  doneCount: number;
  nextStepId?: string;
  later: LaterEntry[];
}

export const STEP_NAME_LENGTH = 40;
const DAY_MS = 24 * 60 * 60 * 1000;

export function stepState(task: TaskRecord): StepState {
  const status = displayStatus(task);
  if (status === 'queued' || status === 'backlog' || status === 'paused') return 'pending';
  return status as StepState;
}

export function toStep(task: TaskRecord): PlanStep {
  const context = readContext(task);
  return {
    id: task.id,
    name: task.name?.trim() || cutCodePoints((task.input ?? '').trim().split('\n')[0], STEP_NAME_LENGTH),
    agent: task.subagent?.name ?? '',
    state: stepState(task),
    files: fileReferences(task.result),
    retryCount: context.autoRetryCount ?? 0,
    error: task.error_msg ?? '',
    waitingQuestion: context.waitingQuestion ?? '',
  };
}

/** "今天 HH:mm", "明天 HH:mm" or "M/D HH:mm" in Beijing time; empty when not a valid time. */
export function scheduleText(value: string | undefined, now: number): string {
  const text = setTime(value);
  const instant = text ? Date.parse(text) : NaN;
  const wall = wallParts(instant);
  if (!wall) return '';
  const clock = `${pad2(wall.hour)}:${pad2(wall.minute)}`;
  const date = beijingDate(instant);
  if (date === beijingDate(now)) return `今天 ${clock}`;
  if (date === beijingDate(now + DAY_MS)) return `明天 ${clock}`;
  return `${wall.month}/${wall.day} ${clock}`;
}

const stepsUnder = (task: TaskRecord, children: Map<string, TaskRecord[]>): TaskRecord[] =>
  (children.get(task.id) ?? []).flatMap((child) => (taskKind(child) === 'plan' ? stepsUnder(child, children) : [child]));

interface Day {
  number: number;
  plan: TaskRecord;
  tasks: TaskRecord[];
}

function laterEntries(days: Day[], now: number): LaterEntry[] {
  if (days.length === 0) return [];
  const [next, ...rest] = days;
  const entries: LaterEntry[] = [{ name: dayName(next.number), start: scheduleText(next.plan.schedule_at, now), count: next.tasks.length, items: next.tasks.map((t) => toStep(t).name) }];
  if (rest.length) {
    entries.push({
      name: daySpanName(rest[0].number, rest[rest.length - 1].number),
      start: '',
      count: rest.reduce((sum, d) => sum + d.tasks.length, 0),
      items: rest.map((d) => [dayName(d.number), countWord(d.tasks.length), scheduleText(d.plan.schedule_at, now)].filter(Boolean).join(' · ')),
    });
  }
  return entries;
}

function phaseOf(root: TaskRecord, descendants: readonly TaskRecord[], steps: PlanStep[]): Phase {
  if ([root, ...descendants].some((t) => displayStatus(t) === 'paused')) return 'paused';
  if (steps.some((s) => s.state === 'waiting')) return 'waiting';
  if (steps.some((s) => s.state === 'running')) return 'running';
  if (steps.some((s) => s.state === 'failed')) return 'failed';
  if (steps.length && steps.every((s) => isDone(s.state) || s.state === 'cancelled')) return 'done';
  return 'idle';
}

function nextStep(steps: PlanStep[]): string | undefined {
  const running = steps.findIndex((s) => s.state === 'running');
  if (running < 0) return undefined;
  return steps.slice(running + 1).find((s) => s.state === 'pending' || s.state === 'scheduled')?.id;
}

/** Undefined when the current day has no steps. */
export function buildPlanCard(root: TaskRecord, descendants: readonly TaskRecord[], now: number): PlanCard | undefined {
  const children = childrenByParent(descendants);
  const days: Day[] = (children.get(root.id) ?? [])
    .flatMap((plan) => {
      const number = taskKind(plan) === 'plan' ? dayPlanNumber(plan.name) : undefined;
      return number === undefined ? [] : [{ number, plan, tasks: stepsUnder(plan, children) }];
    })
    .sort((a, b) => a.number - b.number);
  let currentIndex = -1;
  if (days.length) {
    currentIndex = days.findIndex((d) => !d.tasks.every((t) => isDone(displayStatus(t))));
    if (currentIndex < 0) currentIndex = days.length - 1;
  }
  const tasks = currentIndex >= 0 ? days[currentIndex].tasks : stepsUnder(root, children);
  const steps = tasks.map(toStep);
  if (steps.length === 0) return undefined;
  return {
    rootId: root.id,
    title: root.name?.trim() || PLAN_FALLBACK_TITLE,
    dayNumber: currentIndex >= 0 ? days[currentIndex].number : 0,
    phase: phaseOf(root, descendants, steps),
    steps,
    doneCount: steps.filter((s) => isDone(s.state)).length,
    nextStepId: nextStep(steps),
    later: laterEntries(days.slice(currentIndex + 1), now),
  };
}

export const kicker = (card: PlanCard) => `${card.dayNumber ? dayName(card.dayNumber) : TODAY} · ${PHASE_WORDS[card.phase]}`;

export function statusLine(card: PlanCard): string {
  const find = (state: StepState) => card.steps.find((s) => s.state === state);
  const waiting = find('waiting');
  const running = find('running');
  const failed = find('failed');
  if (card.phase === 'paused') return PAUSED_LINE;
  if (waiting && running) return waitingWhileRunning(waiting.name, running.name);
  if (waiting) return waitingLine(waiting.name);
  if (failed) return failedLine(failed.name);
  if (card.phase === 'done') {
    const next = card.later[0];
    if (!next) return PLAN_FINISHED;
    return allDoneToday(card.steps.length) + (next.start ? nextDayAt(next.start, next.name) : nextDay(next.name));
  }
  if (running) return runningLine(card.steps.length, card.steps.indexOf(running) + 1);
  return idleLine(card.steps.length);
}

const TOOL_WORDS: Record<string, string> = {
  video_generate: '正在生成视频',
  image_generate: '正在生成图片',
  web_search: '正在查资料',
  web_fetch: '正在读网页',
};

/** What a running step is doing, from its latest live progress line. */
export function progressText(line: string | undefined): string {
  const text = (line ?? '').trim();
  const tool = /^tool:\s*(.+)$/.exec(text);
  if (tool) return TOOL_WORDS[tool[1].trim()] ?? `正在调用 ${tool[1].trim()}`;
  if (text === 'thinking') return '正在想下一步';
  if (text === 'model responded') return '正在整理结果';
  return '正在处理';
}

export const laterLine = (entry: LaterEntry) => [entry.name, entry.start, countWord(entry.count)].filter(Boolean).join(' · ');

/** The card moves into the header chip once the user wrote after the plan was queued. */
export function isDocked(root: TaskRecord, messages: readonly { role: string; createdAt: string }[]): boolean {
  const queued = Date.parse(setTime(root.queued_at) ?? '');
  if (!Number.isFinite(queued)) return false;
  return messages.some((m) => m.role === 'user' && Date.parse(m.createdAt) > queued);
}

/** The newest root plan of the topic among a task list. */
export function planRootOf(tasks: readonly TaskRecord[], topicId: string): TaskRecord | undefined {
  const roots = tasks.filter((t) => t.topic_id === topicId && taskKind(t) === 'plan' && !t.parent_task_id);
  const time = (t: TaskRecord) => Date.parse(setTime(t.queued_at) ?? '') || 0;
  return roots.reduce<TaskRecord | undefined>((best, t) => (!best || time(t) > time(best) ? t : best), undefined);
}
