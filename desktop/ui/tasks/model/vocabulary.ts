import { isKnownStatus, type TaskRecord, type TaskStatus } from './record';

// Each screen names the statuses in its own words.

type Wording = { board: string; badge: string; chip: string; group: CalendarGroup };

export type CalendarGroup = 'completed' | 'failed' | 'running' | 'queued' | 'paused';

const WORDINGS: Record<TaskStatus, Wording> = {
  backlog: { board: '待启动', badge: '待启动', chip: '待启动', group: 'queued' },
  queued: { board: '已入队', badge: '已入队', chip: '已入队', group: 'queued' },
  scheduled: { board: '等待定时', badge: '等待定时', chip: '等待定时', group: 'queued' },
  running: { board: '执行中', badge: '进行中', chip: '执行中', group: 'running' },
  waiting: { board: '等待输入', badge: '等待输入', chip: '暂停', group: 'paused' },
  paused: { board: '已暂停', badge: '已暂停', chip: '暂停', group: 'paused' },
  done: { board: '已完成', badge: '已完成', chip: '已完成', group: 'completed' },
  done_warn: { board: '完成，有告警', badge: '成功但有告警', chip: '已完成', group: 'completed' },
  failed: { board: '失败', badge: '失败', chip: '失败', group: 'failed' },
  cancelled: { board: '已取消', badge: '已取消', chip: '失败', group: 'failed' },
};

const wording = (status: string): Wording => WORDINGS[isKnownStatus(status) ? status : 'backlog'];

export const boardWord = (status: string) => wording(status).board;
export const badgeWord = (status: string) => wording(status).badge;
export const chipWord = (status: string) => wording(status).chip;
export const calendarGroup = (status: string): CalendarGroup => wording(status).group;

export const CALENDAR_GROUPS: readonly { group: CalendarGroup; label: string; color: string }[] = [
  { group: 'completed', label: '已完成', color: '#57BFA4' },
  { group: 'failed', label: '失败', color: '#E98B92' },
  { group: 'running', label: '执行中', color: '#4B8CF8' },
  { group: 'queued', label: '待执行', color: '#8FAFEA' },
  { group: 'paused', label: '暂停', color: '#F0B96D' },
];

export function groupStyle(group: CalendarGroup) {
  return CALENDAR_GROUPS.find((entry) => entry.group === group)!;
}

/** How the calendar names one task: the queued group's three statuses by name, others by their group. */
export function calendarWord(status: string): string {
  const known = isKnownStatus(status) ? status : 'backlog';
  if (known === 'queued' || known === 'scheduled' || known === 'backlog') return WORDINGS[known].board;
  return groupStyle(WORDINGS[known].group).label;
}

/** A run's status in the task page's run list. */
export function runWord(status: string): string {
  if (status === 'done') return '完成';
  if (status === 'done_warn') return '完成（有告警）';
  return badgeWord(status);
}

export function priorityName(priority: number | undefined): string {
  if ((priority ?? 0) >= 2) return '紧急';
  return priority === 1 ? '高' : '无优先级';
}

export interface AgentName {
  id: string;
  name?: string;
}

/**
 * Who executes a task. `workbench` names an agent that is missing or nameless the way the workbench does;
 * elsewhere such a task reads as unassigned.
 */
export function executorName(
  task: Pick<TaskRecord, 'kind' | 'agent_id' | 'subagent'>,
  agents: readonly AgentName[],
  workbench = false,
): string {
  if (task.kind === 'plan' && !task.agent_id && !task.subagent) return '由子任务助手执行';
  if (task.subagent?.name) return task.subagent.name;
  const agent = task.agent_id ? agents.find((entry) => entry.id === task.agent_id) : undefined;
  if (agent?.name) return agent.name;
  if (workbench && task.agent_id) return 'QuillMar AI';
  return '未指派';
}
