import { api } from '../api';
import { recordUsage } from '../usageHook';
import { markStale, queryClient } from './queryClient';

type Operation = (...args: never[]) => Promise<unknown>;

/** Wraps an operation so that a success marks the given cache keys stale. */
function marking<F extends Operation>(operation: F, ...keys: string[]): F {
  return (async (...args: Parameters<F>) => {
    const result = await operation(...args);
    await Promise.all(keys.map((key) => markStale(key)));
    return result;
  }) as F;
}

/** A task operation: on success every task list, the task and its runs are stale. */
function taskChange<A extends unknown[]>(operation: (id: string, ...rest: A) => Promise<unknown>) {
  return async (id: string, ...rest: A) => {
    const result = await operation(id, ...rest);
    await Promise.all([markStale('tasks'), markStale('task', id), markStale('task-runs', id)]);
    return result;
  };
}

function depChange(operation: (id: string, other: string) => Promise<unknown>) {
  return async (id: string, other: string) => {
    const result = await operation(id, other);
    await Promise.all([markStale('tasks'), markStale('task-deps', id)]);
    return result;
  };
}

const taskChanges = {
  runTaskNow: taskChange(async (id: string) => {
    const result = await api.runTaskNow(id);
    recordUsage('task.run', { task_id: id });
    return result;
  }),
  cancelTask: taskChange(api.cancelTask),
  pauseTaskTree: taskChange(api.pauseTaskTree),
  resumeTaskTree: taskChange(api.resumeTaskTree),
  retryTask: taskChange(api.retryTask),
  resumeTask: taskChange(api.resumeTask),
  updateTask: taskChange(api.updateTask),
  deleteTask: taskChange(api.deleteTask),
  deleteTasks: async (ids: string[]) => {
    const result = await api.deleteTasks(ids);
    await markStale('tasks');
    return result;
  },
  createTask: async (record: Record<string, unknown>) => {
    const created = (await api.createTask(record)) as { id?: string } | undefined;
    await markStale('tasks');
    recordUsage('task.create', { task_id: created?.id, kind: record.parent_id ? 'subtask' : 'task' });
    return created;
  },
  addTaskDep: depChange(api.addTaskDep),
  removeTaskDep: depChange(api.removeTaskDep),
};

/** Changes that keep the query cache honest: each marks the lists it touches stale. */
export const changes = {
  createSession: marking(api.createSession, 'sessions'),
  updateSession: marking(api.updateSession, 'sessions'),
  deleteSession: marking(api.deleteSession, 'sessions'),
  duplicateSession: marking(api.duplicateSession, 'sessions'),
  autoNameTopic: marking(api.autoNameTopic, 'topics'),
  deleteMemory: marking(api.deleteMemory, 'memories'),
  updateMemory: marking(api.updateMemory, 'memories'),
  createConnection: marking(api.createConnection, 'connections'),
  updateConnection: marking(api.updateConnection, 'connections'),
  deleteConnection: marking(api.deleteConnection, 'connections'),
  installMarketApp: marking(api.installMarketApp, 'installed-apps', 'server-skills'),
  uninstallApp: marking(api.uninstallApp, 'installed-apps', 'server-skills'),
  /** An install from the device's own app list. */
  installApp: marking(async (appId: string) => {
    const result = await api.installApp(appId);
    recordUsage('app.install', { app_id: appId, source: 'box' });
    return result;
  }, 'installed-apps', 'server-skills'),
  ...taskChanges,
};

/** Saving memory settings shows the new value at once and puts the old one back when the save fails. */
export async function saveMemorySettings(next: Record<string, unknown>): Promise<unknown> {
  const previous = queryClient.getQueryData(['memory-settings']);
  queryClient.setQueryData(['memory-settings'], next);
  try {
    return await api.putMemorySettings(next);
  } catch (error) {
    queryClient.setQueryData(['memory-settings'], previous);
    throw error;
  }
}
