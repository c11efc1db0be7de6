import { childrenByParent } from './order';
import { displayStatus, isDone, setTime, taskKind, type TaskRecord } from './record';

export interface PlanOverview {
  root: TaskRecord;
  nodes: TaskRecord[];
  leaves: TaskRecord[];
  startAt?: string;
  endAt?: string;
  totalLeafCount: number;
  completedLeafCount: number;
  status: string;
}

/** A `schedule_at` that names a real calendar date. */
export function validScheduleDate(value: string | undefined): string | undefined {
  const time = setTime(value);
  if (!time) return undefined;
  const date = time.slice(0, 10);
  return isCalendarDate(date) ? date : undefined;
}

export function isCalendarDate(text: string): boolean {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  if (!match) return false;
  const [year, month, day] = [Number(match[1]), Number(match[2]), Number(match[3])];
  return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

export function daysInMonth(year: number, month: number): number {
  return new Date(Date.UTC(year, month, 0)).getUTCDate();
}

/** Depth-first walk below one task; a task met again on the same path ends that branch. */
export function walkTree<T extends TaskRecord>(root: T, children: Map<string, T[]>): T[] {
  const visited: T[] = [];
  const visit = (task: T, path: Set<string>) => {
    if (path.has(task.id)) return;
    visited.push(task);
    const inner = new Set(path).add(task.id);
    for (const child of children.get(task.id) ?? []) visit(child, inner);
  };
  visit(root, new Set());
  return visited;
}

/** Roots are tasks without a parent in the list; two tasks naming each other as parent give none. */
export function planRoots<T extends TaskRecord>(tasks: readonly T[]): T[] {
  const ids = new Set(tasks.map((task) => task.id));
  return tasks.filter((task) => !task.parent_task_id || !ids.has(task.parent_task_id));
}

function planStatus(nodes: TaskRecord[], leaves: TaskRecord[]): string {
  const statuses = nodes.map(displayStatus);
  const any = (status: string) => statuses.includes(status);
  if (nodes.some((node) => node.paused)) return 'paused';
  if (any('waiting')) return 'waiting';
  if (any('running')) return 'running';
  if (any('failed') || any('cancelled')) return 'failed';
  const finished = leaves.length
    ? leaves.every((leaf) => isDone(displayStatus(leaf)))
    : statuses.every((status) => isDone(status));
  if (finished) return 'done';
  if (any('queued')) return 'queued';
  if (any('scheduled')) return 'scheduled';
  return 'backlog';
}

export function planOverview(root: TaskRecord, children: Map<string, TaskRecord[]>): PlanOverview {
  const nodes = walkTree(root, children);
  const leaves = nodes.filter((node) => !(children.get(node.id)?.length) && taskKind(node) !== 'plan');
  const times = leaves
    .map((leaf) => setTime(leaf.schedule_at))
    .filter((time): time is string => !!time && !!validScheduleDate(time))
    .sort();
  return {
    root,
    nodes,
    leaves,
    startAt: times[0],
    endAt: times[times.length - 1],
    totalLeafCount: leaves.length,
    completedLeafCount: leaves.filter((leaf) => isDone(displayStatus(leaf))).length,
    status: planStatus(nodes, leaves),
  };
}

/** One overview per root of a flat task list. */
export function planOverviews(tasks: readonly TaskRecord[]): PlanOverview[] {
  const children = childrenByParent(tasks);
  return planRoots(tasks).map((root) => planOverview(root, children));
}

export interface ExecutionUnit {
  rootId: string;
  date: string;
  finishedAt: string;
  count: number;
}

/** The top ancestor inside the list, or undefined when the parent chain loops. */
function topAncestor(task: TaskRecord, byId: Map<string, TaskRecord>): TaskRecord | undefined {
  const seen = new Set<string>();
  let current = task;
  while (current.parent_task_id && byId.has(current.parent_task_id)) {
    if (seen.has(current.id)) return undefined;
    seen.add(current.id);
    current = byId.get(current.parent_task_id)!;
  }
  return current;
}

/** Days of one plan whose dated jobs all finished: the unit the completion chart counts. */
export function completedExecutionUnits(tasks: readonly TaskRecord[]): ExecutionUnit[] {
  const byId = new Map(tasks.map((task) => [task.id, task]));
  const groups = new Map<string, { rootId: string; date: string; tasks: TaskRecord[] }>();
  for (const task of tasks) {
    const date = validScheduleDate(task.schedule_at);
    if (taskKind(task) !== 'job' || !date) continue;
    const root = topAncestor(task, byId);
    if (!root) continue;
    const key = `${root.id}\u0000${date}`;
    const group = groups.get(key) ?? { rootId: root.id, date, tasks: [] };
    group.tasks.push(task);
    groups.set(key, group);
  }
  const units: ExecutionUnit[] = [];
  for (const group of groups.values()) {
    const finished = group.tasks.map((task) => (isDone(displayStatus(task)) ? validFinish(task) : undefined));
    if (finished.some((time) => time === undefined)) continue;
    const latest = (finished as string[]).reduce((a, b) => (Date.parse(a) >= Date.parse(b) ? a : b));
    units.push({ rootId: group.rootId, date: group.date, finishedAt: latest, count: group.tasks.length });
  }
  return units.sort((a, b) => (a.rootId < b.rootId ? -1 : a.rootId > b.rootId ? 1 : a.date < b.date ? -1 : a.date > b.date ? 1 : 0));
}

function validFinish(task: TaskRecord): string | undefined {
  const time = setTime(task.finished_at);
  return time && !Number.isNaN(Date.parse(time)) ? time : undefined;
}
