import { changes } from '../../shell/api';
import { dialogs, notices } from '../../shell/state';
import type { TaskOperation } from '../model/operations';
import { deletionConfirmation } from '../model/operations';
import type { TaskRecord } from '../model/record';

// The operations a screen asks the device for; failures leave the screen as it was.

const CALLS: Record<TaskOperation, (id: string) => Promise<unknown>> = {
  pauseTree: changes.pauseTaskTree,
  resumeTree: changes.resumeTaskTree,
  cancel: changes.cancelTask,
  run: changes.runTaskNow,
  retry: changes.retryTask,
};

export async function runOperation(id: string, operation: TaskOperation): Promise<boolean> {
  try {
    const result = await CALLS[operation](id);
    const message = (result as { message?: unknown } | null)?.message;
    if (operation === 'resumeTree' && typeof message === 'string' && message.trim()) notices.info('任务恢复结果', message);
    return true;
  } catch {
    return false;
  }
}

/** Asks, then deletes the task and its subtree; true when it is gone. */
export async function confirmAndDelete(task: TaskRecord, hasChildren: boolean): Promise<boolean> {
  const confirmation = deletionConfirmation(task, hasChildren);
  const accepted = await dialogs.confirm(confirmation.title, { message: confirmation.message, confirmLabel: confirmation.confirmLabel, danger: true });
  if (!accepted) return false;
  try {
    await changes.deleteTask(task.id);
    return true;
  } catch {
    return false;
  }
}
