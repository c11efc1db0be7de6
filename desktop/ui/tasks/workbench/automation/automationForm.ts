import { BEIJING_ZONE, pad2 } from '../../../shared/time/beijing';
import { taskKind, type TaskRecord } from '../../model/record';
import { automationMode, type AutomationMode } from '../../time/schedule';

// The automation editor's values, checks and request body, apart from the form itself.

export interface AutomationValues {
  mode: AutomationMode;
  onceAt: string;
  hour: string;
  minute: string;
  intervalSeconds: string;
}

export const MODE_BUTTONS: readonly { mode: AutomationMode; label: string }[] = [
  { mode: '', label: '关闭' },
  { mode: 'schedule_once', label: '单次' },
  { mode: 'schedule', label: '每日' },
  { mode: 'heartbeat', label: '周期' },
];

export const MODE_SUMMARY: Record<AutomationMode, string> = {
  '': '未开启',
  schedule_once: '单次执行',
  schedule: '每日执行',
  heartbeat: '周期执行',
};

export const NO_EXECUTOR_WARNING = '该任务未分配执行者，保存前请先完成指派。';
const NO_EXECUTOR_ERROR = '请先指派执行者，再设置自动化。';

const ONCE_SHAPE = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}$/;
const LOOSE_DAILY = /^(\d{1,2}) (\d{1,2}) \* \* \*$/;

export function initialValues(task: TaskRecord): AutomationValues {
  const onceAt = (task.schedule_at ?? '').slice(0, 16);
  const daily = LOOSE_DAILY.exec((task.schedule_cron ?? '').trim());
  const interval = task.heartbeat_interval_s;
  return {
    mode: automationMode(task.automation_mode),
    onceAt: ONCE_SHAPE.test(onceAt) ? onceAt : '',
    hour: daily ? pad2(Number(daily[2])) : '09',
    minute: daily ? pad2(Number(daily[1])) : '00',
    intervalSeconds: String(typeof interval === 'number' && interval > 0 ? interval : 600),
  };
}

/** A key that changes whenever the device's copy of the automation changes, so the form starts over. */
export function automationKey(task: TaskRecord): string {
  return JSON.stringify([
    task.id,
    task.automation_mode,
    task.schedule_at,
    task.schedule_cron,
    task.schedule_tz,
    task.heartbeat_interval_s,
    task.heartbeat_timeout_s,
  ]);
}

/** Whether a chosen mode needs an executor the task lacks. */
export function needsExecutor(task: TaskRecord, mode: AutomationMode): boolean {
  const kind = taskKind(task);
  return mode !== '' && kind !== 'plan' && kind !== 'note' && !(task.agent_id ?? '').trim();
}

export type AutomationBody = {
  automation_mode: AutomationMode;
  schedule_cron: string;
  schedule_at: string;
  schedule_tz: string;
  heartbeat_interval_s: number;
  heartbeat_timeout_s: number;
};

const wholeIn = (text: string, max: number) => /^\d+$/.test(text.trim()) && Number(text) <= max;

/** The body to save, or the error line's text. */
export function automationBody(task: TaskRecord, values: AutomationValues): { body: AutomationBody } | { error: string } {
  if (needsExecutor(task, values.mode)) return { error: NO_EXECUTOR_ERROR };
  const body: AutomationBody = {
    automation_mode: values.mode,
    schedule_cron: '',
    schedule_at: '',
    schedule_tz: '',
    heartbeat_interval_s: 0,
    heartbeat_timeout_s: 0,
  };
  const zone = task.schedule_tz || BEIJING_ZONE;
  switch (values.mode) {
    case 'schedule_once':
      if (!values.onceAt) return { error: '请选择单次执行时间。' };
      return { body: { ...body, schedule_at: values.onceAt, schedule_tz: zone } };
    case 'schedule':
      if (!wholeIn(values.hour, 23) || !wholeIn(values.minute, 59)) return { error: '请输入有效的小时和分钟。' };
      return { body: { ...body, schedule_cron: `${Number(values.minute)} ${Number(values.hour)} * * *`, schedule_tz: zone } };
    case 'heartbeat': {
      const seconds = values.intervalSeconds.trim() === '' ? NaN : Number(values.intervalSeconds);
      // a fraction below one second would save a zero interval
      if (!Number.isFinite(seconds) || Math.floor(seconds) < 1) return { error: '请输入大于 0 的周期秒数。' };
      return { body: { ...body, heartbeat_interval_s: Math.floor(seconds), heartbeat_timeout_s: task.heartbeat_timeout_s ?? 0 } };
    }
    default:
      return { body };
  }
}
