import { dayPlanNumber, displayStatus, taskKind, taskTitle, type TaskRecord } from './record';

export type TaskOperation = 'pauseTree' | 'resumeTree' | 'cancel' | 'run' | 'retry';

export const OPERATION_LABELS: Record<TaskOperation, string> = {
  pauseTree: '暂停',
  resumeTree: '恢复',
  cancel: '停止',
  run: '运行',
  retry: '重试',
};

export const NO_OPERATION = '暂无可用操作';

const ACTIVE = ['queued', 'running', 'waiting'];
const FINISHED = ['done', 'done_warn', 'failed', 'cancelled'];

/** The inspector's single action for a task, or undefined. */
export function inspectorOperation(task: TaskRecord): TaskOperation | undefined {
  const kind = taskKind(task);
  const status = displayStatus(task);
  if (kind === 'note') return undefined;
  if (status === 'paused') return 'resumeTree';
  if (ACTIVE.includes(status)) return kind === 'plan' ? 'pauseTree' : 'cancel';
  if (kind === 'plan') return undefined;
  // an unknown status reads like backlog
  return FINISHED.includes(status) ? 'retry' : 'run';
}

export interface PageButton {
  label: '停止' | '恢复' | '运行';
  operation: TaskOperation;
}

/** The run/stop button of the task page for tasks that are neither plans nor notes. */
export function taskPageButton(task: TaskRecord, hasChildren: boolean): PageButton | undefined {
  const kind = taskKind(task);
  if (kind === 'plan' || kind === 'note') return undefined;
  const status = displayStatus(task);
  if (ACTIVE.includes(status)) return { label: '停止', operation: hasChildren ? 'pauseTree' : 'cancel' };
  const label = status === 'paused' ? '恢复' : '运行';
  if (task.paused) return { label, operation: 'resumeTree' };
  return { label, operation: FINISHED.includes(status) ? 'retry' : 'run' };
}

export interface Confirmation {
  title: string;
  confirmLabel: string;
  message: string;
}

const DAY_PLAN_NOTE =
  '若删除的是硅基逐日计划，后续天数将接续最近保留的前一天；没有前一天时作为起点。后续原定时间保持不变，无法确认衔接关系时会提示处理。';

export function deletionConfirmation(task: TaskRecord, hasChildren: boolean): Confirmation {
  const title = taskTitle(task);
  const first = hasChildren ? `确定删除「${title}」及其全部子任务吗?此操作不可恢复。` : `确定删除「${title}」吗?此操作不可恢复。`;
  const dayPlan = taskKind(task) === 'plan' && !!task.parent_task_id && dayPlanNumber(task.name) !== undefined;
  return { title: '删除任务', confirmLabel: '删除', message: dayPlan ? `${first}\n\n${DAY_PLAN_NOTE}` : first };
}
