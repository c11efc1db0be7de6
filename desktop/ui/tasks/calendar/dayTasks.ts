import { childrenByParent } from '../model/order';
import type { PlanOverview } from '../model/planOverview';
import { displayStatus, taskKind, taskTitle, type TaskRecord } from '../model/record';
import { sliceDate } from './dates';
import { dayPosition, type CalendarPlan } from './layout';

// Which tasks of a plan run on one day, for the preview and the day view's side panel.

export interface ExecutionTask {
  id: string;
  title: string;
  status: string;
}

const scheduledOn = (task: TaskRecord, date: string) => !!task.schedule_at && sliceDate(task.schedule_at) === date;

export function executionTasks(plan: CalendarPlan, date: string, tasks: readonly TaskRecord[]): ExecutionTask[] {
  const byId = new Map(tasks.map((task) => [task.id, task]));
  const children = childrenByParent(tasks);
  const kids = (id: string) => children.get(id) ?? [];

  const below = (root: TaskRecord, test: (task: TaskRecord) => boolean, path = new Set<string>()): boolean => {
    if (path.has(root.id)) return false;
    const inner = new Set(path).add(root.id);
    return test(root) || kids(root.id).some((child) => below(child, test, inner));
  };

  let dayParents = [
    ...new Set(
      (plan.sub_plans ?? [])
        .filter((sub) => sliceDate(sub.expected_execution_at) === date && sub.parent_task_id && sub.parent_task_id !== plan.id)
        .map((sub) => sub.parent_task_id!),
    ),
  ];
  const root = byId.get(plan.id) ?? ({ id: plan.id } as TaskRecord);
  if (!dayParents.length) {
    dayParents = kids(plan.id)
      .filter((child) => below(child, (task) => scheduledOn(task, date)))
      .map((child) => child.id);
  }
  if (!dayParents.length) {
    const position = dayPosition(plan, date);
    const pattern = position === undefined ? undefined : new RegExp(`^第\\s*${position}\\s*天$`);
    const named = pattern && kids(plan.id).find((child) => pattern.test(taskTitle(child)));
    if (named) dayParents = [named.id];
  }

  const parentSet = new Set(dayParents);
  const byDayParent = dayParents.length > 0;
  const dated = (task: TaskRecord) => scheduledOn(task, date);
  // leaves of the kept tree: subtrees of the day parents, else dated tasks with their ancestors
  const collect = (task: TaskRecord, inside: boolean, path: Set<string>): ExecutionTask[] => {
    if (path.has(task.id)) return [];
    const inner = new Set(path).add(task.id);
    const within = inside || parentSet.has(task.id);
    const next = byDayParent ? kids(task.id) : kids(task.id).filter((child) => below(child, dated, inner));
    if (next.length) return next.flatMap((child) => collect(child, within, inner));
    const kept = byDayParent ? within : dated(task);
    return kept && taskKind(task) === 'job' && task.id !== plan.id
      ? [{ id: task.id, title: taskTitle(task).replace(/\s+/g, ' '), status: displayStatus(task) }]
      : [];
  };
  const seen = new Set<string>();
  return collect(root, false, new Set()).filter((task) => !seen.has(task.id) && !!seen.add(task.id));
}

/** Plans waiting for a date: not on this month's calendar and no leaf set to run once at a time. */
export function pendingPlans(overviews: readonly PlanOverview[], calendarPlans: readonly CalendarPlan[]): PlanOverview[] {
  const onCalendar = new Set(calendarPlans.map((plan) => plan.id));
  const timedOnce = (task: TaskRecord) => task.automation_mode === 'schedule_once' && !!task.schedule_at;
  return overviews.filter((overview) => {
    if (onCalendar.has(overview.root.id)) return false;
    const leaves = overview.leaves.length ? overview.leaves : [overview.root];
    return !leaves.some(timedOnce);
  });
}
