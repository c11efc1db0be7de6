import { BEIJING_ZONE, pad2, wallParts } from '../../shared/time/beijing';
import type { TaskRecord } from '../model/record';

// Automation rules in words, and the wall time a once-rule starts at.

export type AutomationMode = '' | 'schedule_once' | 'schedule' | 'heartbeat';

export function automationMode(value: string | undefined): AutomationMode {
  return value === 'schedule_once' || value === 'schedule' || value === 'heartbeat' ? value : '';
}

/** Hour and minute of a daily cron text "m h * * *", or undefined. */
export function dailyCron(cron: string | undefined): { hour: number; minute: number } | undefined {
  const match = /^(\d{1,2}) (\d{1,2}) \* \* \*$/.exec((cron ?? '').trim());
  if (!match) return undefined;
  const [minute, hour] = [Number(match[1]), Number(match[2])];
  return hour <= 23 && minute <= 59 ? { hour, minute } : undefined;
}

export function zoneLabel(zone: string | undefined): string {
  return !zone || zone === BEIJING_ZONE ? '北京时间（Asia/Shanghai）' : zone;
}

const ONCE_SHAPE = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}$/;
const INSTANT_SUFFIX = /(Z|[+-]\d{2}:?\d{2})$/i;

function wallText(instant: number, zone: string): string | undefined {
  const wall = wallParts(instant, zone);
  return wall && `${wall.year}-${pad2(wall.month)}-${pad2(wall.day)} ${pad2(wall.hour)}:${pad2(wall.minute)}`;
}

/** `schedule_at` as "YYYY-MM-DD HH:MM" in the schedule's zone, or undefined when it cannot be read. */
export function scheduleWallTime(scheduleAt: string | undefined, zone: string | undefined): string | undefined {
  const text = (scheduleAt ?? '').trim();
  const target = zone || BEIJING_ZONE;
  if (!text) return undefined;
  if (ONCE_SHAPE.test(text)) return text.replace('T', ' ');
  if (INSTANT_SUFFIX.test(text)) return wallText(Date.parse(text), target);
  const spaced = text.replace(' ', 'T').slice(0, 16);
  if (ONCE_SHAPE.test(spaced)) return spaced.replace('T', ' ');
  return wallText(new Date(text).getTime(), target);
}

const WAITING = '等待自动化触发';

function intervalText(seconds: number | undefined): string {
  const s = Math.floor(Number(seconds));
  if (!Number.isFinite(s) || s <= 0) return WAITING;
  const every = s % 3600 === 0 ? `每 ${s / 3600} 小时` : s % 60 === 0 ? `每 ${s / 60} 分钟` : `每 ${s} 秒`;
  return `${every} 自动执行一次`;
}

type Automation = Pick<
  TaskRecord,
  'automation_mode' | 'schedule_at' | 'schedule_cron' | 'schedule_tz' | 'heartbeat_interval_s'
>;

/** The schedule in words, as the activity list shows it for a scheduled task. */
export function scheduleDescription(task: Automation): string {
  const zone = zoneLabel(task.schedule_tz);
  const cron = (task.schedule_cron ?? '').trim();
  const daily = dailyCron(cron);
  const dailyText = daily && `${pad2(daily.hour)}:${pad2(daily.minute)}`;
  switch (automationMode(task.automation_mode)) {
    case 'schedule_once': {
      const wall = scheduleWallTime(task.schedule_at, task.schedule_tz);
      if (wall) return `计划于 ${wall}（${zone}）自动执行`;
      if (!cron) return WAITING;
      return daily
        ? `旧版单次规则：每天 ${dailyText}（${zone}），未保存具体日期`
        : `旧版单次规则：cron ${cron}（${zone}），未保存具体日期`;
    }
    case 'schedule':
      if (daily) return `每天 ${dailyText}（${zone}）自动执行`;
      return cron ? `按 cron ${cron}（${zone}）自动执行` : WAITING;
    case 'heartbeat':
      return intervalText(task.heartbeat_interval_s);
    default:
      return WAITING;
  }
}
