// The tasks tab's demo content: the task fixture moved into the current month, so the calendar
// opens on plans, a waiting question, a paused tree and dependencies.
import { defaultTaskData } from '../services/tasks.js';

const monthText = (date) => `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, '0')}`;

export function seed(state, { now = new Date() } = {}) {
  const month = monthText(now);
  const next = monthText(new Date(now.getFullYear(), now.getMonth() + 1, 1));
  const moved = JSON.stringify(defaultTaskData()).replaceAll('2024-06-', `${month}-`).replaceAll('2024-07-', `${next}-`);
  state.taskArea = JSON.parse(moved);
}
