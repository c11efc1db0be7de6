// Counts and dates on the works strip.
import { wallParts } from '../../../shared/time/beijing';

/** "1.2亿", "3万", "987"; text counts as they are. */
export function countText(value: number | string | null): string {
  if (value === null) return '';
  if (typeof value === 'string') return value;
  const scaled = (divisor: number, unit: string) => `${(value / divisor).toFixed(1).replace(/\.0$/, '')}${unit}`;
  if (Math.abs(value) >= 1e8) return scaled(1e8, '亿');
  if (Math.abs(value) >= 1e4) return scaled(1e4, '万');
  return String(value);
}

/** Month/day in Beijing time this year, else year/month/day. */
export function workDate(seconds: number | null, now: number = Date.now()): string {
  if (seconds === null) return '';
  const when = wallParts(seconds * 1000);
  const today = wallParts(now);
  if (!when || !today) return '';
  return when.year === today.year ? `${when.month}/${when.day}` : `${when.year}/${when.month}/${when.day}`;
}

/** "@name", not "@@name". */
export function authorText(author: string): string {
  return author ? `@${author.replace(/^@+/, '')}` : '';
}
