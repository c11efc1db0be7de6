// Texts of generation records: titles, stored times and durations.
import { BEIJING_ZONE } from '../../shared/time/beijing';

const UNTITLED = '未命名';

/** What every generation record opens with: its id, when it ran, what was asked and of which model. */
export interface RecordHeading {
  id: string;
  createdAt: number;
  title: string;
  prompt: string;
  time: string;
  model: string;
}

/** The first 12 characters of the prompt (UTF-16 units), else "未命名". */
export const recordTitle = (prompt: string, fallback = ''): string => prompt.trim().slice(0, 12) || fallback.trim() || UNTITLED;

const stamp = new Intl.DateTimeFormat('zh-CN', {
  timeZone: BEIJING_ZONE,
  year: 'numeric',
  month: 'numeric',
  day: 'numeric',
  hour: '2-digit',
  minute: '2-digit',
  second: '2-digit',
  hourCycle: 'h23',
});

/** The record's `time` text: zh-CN date and 24-hour time, written in Beijing time. */
export const recordTime = (instant: number): string => stamp.format(instant);

/** "{m}分{ss}秒" from one minute on, else "{s}秒"; whole seconds, rounded. */
export function durationText(ms: number): string {
  const total = Math.max(0, Math.round((Number.isFinite(ms) ? ms : 0) / 1000));
  if (total < 60) return `${total}秒`;
  return `${Math.floor(total / 60)}分${String(total % 60).padStart(2, '0')}秒`;
}
