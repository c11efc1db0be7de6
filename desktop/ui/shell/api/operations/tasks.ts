import { path, queryText } from '../../device/path';
import { del, get, post, put } from '../deviceRequest';

type Record_ = Record<string, unknown>;
const task = (id: string) => path`/api/tasks/${id}`;

export const taskOperations = {
  listTasks: (parentId?: string, limit?: number) => get(`/api/tasks${queryText({ parent_id: parentId, limit })}`),
  taskCalendar: (month: string) => get(`/api/tasks/calendar${queryText({ month })}`),
  getTask: (id: string) => get(task(id)),
  taskRuns: (id: string) => get(`${task(id)}/runs`),
  createTask: (record: Record_) => post('/api/tasks', record),
  updateTask: (id: string, record: Record_) => put(task(id), record),
  cancelTask: (id: string) => post(`${task(id)}/cancel`),
  pauseTaskTree: (id: string) => post(`${task(id)}/pause-tree`),
  resumeTaskTree: (id: string) => post(`${task(id)}/resume-tree`),
  retryTask: (id: string) => post(`${task(id)}/retry`),
  runTaskNow: (id: string) => post(`${task(id)}/run`),
  resumeTask: (id: string, input: unknown) => post(`${task(id)}/resume`, { input }),
  deleteTasks: (ids: string[]) => post('/api/tasks/batch-delete', { ids }),
  deleteTask: (id: string) => post('/api/tasks/batch-delete', { ids: [id] }),
  taskDeps: (id: string) => get(`${task(id)}/deps`),
  addTaskDep: (id: string, dependsOn: string) => post(`${task(id)}/deps`, { depends_on: dependsOn }),
  removeTaskDep: (id: string, depId: string) => del(`${task(id)}${path`/deps/${depId}`}`),
};
