import { pad2 } from '../../../shared/time/beijing';
import { isCalendarDate } from '../../model/planOverview';
import { addDays, parseDate } from '../dates';

// Values of the date and date-time pickers.

export const isDateValue = (value: string) => /^\d{4}-\d{2}-\d{2}$/.test(value) && isCalendarDate(value);

/** Only an exact `YYYY-MM-DDTHH:MM` naming a real date and clock counts. */
export function isDateTimeValue(value: string): boolean {
  const match = /^(\d{4}-\d{2}-\d{2})T(\d{2}):(\d{2})$/.exec(value);
  return !!match && isCalendarDate(match[1]) && Number(match[2]) <= 23 && Number(match[3]) <= 59;
}

export const dateTimeOrEmpty = (value: string) => (isDateTimeValue(value) ? value : '');

/** Six weeks starting on the Sunday on or before the month's first day. */
export function sundayGrid(year: number, month: number): string[] {
  const first = `${year}-${pad2(month)}-01`;
  const start = addDays(first, -parseDate(first).getUTCDay());
  return Array.from({ length: 42 }, (_, index) => addDays(start, index));
}

export function isSelectable(date: string, min?: string, max?: string): boolean {
  return (!min || date >= min) && (!max || date <= max);
}

export const dateTrigger = (value: string, placeholder?: string) =>
  isDateValue(value) ? value.replaceAll('-', '/') : placeholder || '请选择日期';

export const dateTimeTrigger = (value: string, placeholder?: string) =>
  isDateTimeValue(value) ? value.replaceAll('-', '/').replace('T', ' ') : placeholder || '请选择日期和时间';
