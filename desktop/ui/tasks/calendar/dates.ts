import { pad2 } from '../../shared/time/beijing';

// Calendar dates as `YYYY-MM-DD` texts; arithmetic in UTC so the browser's zone never shifts a day.

export const dateText = (date: Date) => `${date.getUTCFullYear()}-${pad2(date.getUTCMonth() + 1)}-${pad2(date.getUTCDate())}`;

export function parseDate(text: string): Date {
  const [year, month, day] = text.split('-').map(Number);
  return new Date(Date.UTC(year, month - 1, day));
}

export function addDays(text: string, days: number): string {
  const date = parseDate(text);
  date.setUTCDate(date.getUTCDate() + days);
  return dateText(date);
}

/** Monday 0 … Sunday 6. */
export const mondayIndex = (text: string) => (parseDate(text).getUTCDay() + 6) % 7;

/** The browser's own today, as the user reads the wall clock. */
export function todayText(now = new Date()): string {
  return `${now.getFullYear()}-${pad2(now.getMonth() + 1)}-${pad2(now.getDate())}`;
}

export const slashDate = (text: string) => text.replaceAll('-', '/');

/** Date and clock sliced from a device text as written: no zone conversion. */
export function sliceDate(text: string | undefined): string {
  return (text ?? '').split('T')[0].slice(0, 10);
}

export function sliceClock(text: string | undefined): string {
  const clock = (text ?? '').split('T')[1] ?? '';
  return /^\d{2}:\d{2}/.test(clock) ? clock.slice(0, 5) : '';
}

/** Six weeks of dates starting on the Monday on or before the month's first day. */
export function monthGrid(month: string): string[] {
  const first = `${month}-01`;
  const start = addDays(first, -mondayIndex(first));
  return Array.from({ length: 42 }, (_, index) => addDays(start, index));
}
