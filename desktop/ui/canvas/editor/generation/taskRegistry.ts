import { create } from 'zustand';

interface Task {
  controller: AbortController;
  origin: string;
}

const tasks = new Map<string, Task>();

/** The node whose generate button is a stop button. */
export const useRunningStore = create<{ running: string | null }>()(() => ({ running: null }));

/** Registers a task on a target; an older task there is cancelled. */
export function registerTask(target: string, origin: string): AbortController {
  tasks.get(target)?.controller.abort();
  const controller = new AbortController();
  tasks.set(target, { controller, origin });
  useRunningStore.setState({ running: origin });
  return controller;
}

export function finishTask(target: string, controller: AbortController): void {
  if (tasks.get(target)?.controller === controller) tasks.delete(target);
  if (![...tasks.values()].some((t) => t.origin === useRunningStore.getState().running)) useRunningStore.setState({ running: null });
}

/** Aborts every task started from `origin`; gives whether there was one. */
export function cancelTasksFrom(origin: string): boolean {
  let found = false;
  for (const [target, task] of tasks) {
    if (task.origin !== origin && target !== origin) continue;
    task.controller.abort();
    tasks.delete(target);
    found = true;
  }
  if (useRunningStore.getState().running === origin) useRunningStore.setState({ running: null });
  return found;
}
