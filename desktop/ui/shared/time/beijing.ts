// Device times are shown in Beijing time whatever zone the browser runs in.

export const BEIJING_ZONE = 'Asia/Shanghai';

const longForm = new Intl.DateTimeFormat('zh-CN', {
  timeZone: BEIJING_ZONE,
  month: 'long',
  day: 'numeric',
  hour: '2-digit',
  minute: '2-digit',
  hourCycle: 'h23',
});

/** Month, day, hour and minute in Beijing time, e.g. "5月1日 18:00". */
export function formatBeijing(instant: number): string {
  return longForm.format(instant);
}

export interface WallParts {
  year: number;
  month: number;
  day: number;
  hour: number;
  minute: number;
  second: number;
}

const partFormats = new Map<string, Intl.DateTimeFormat>();

function partFormat(zone: string): Intl.DateTimeFormat {
  let format = partFormats.get(zone);
  if (!format) {
    format = new Intl.DateTimeFormat('en-US', {
      timeZone: zone,
      year: 'numeric',
      month: 'numeric',
      day: 'numeric',
      hour: 'numeric',
      minute: 'numeric',
      second: 'numeric',
      hourCycle: 'h23',
    });
    partFormats.set(zone, format);
  }
  return format;
}

/** The wall clock of an instant in a zone; undefined for an unknown zone or an invalid instant. */
export function wallParts(instant: number, zone: string = BEIJING_ZONE): WallParts | undefined {
  if (!Number.isFinite(instant)) return undefined;
  try {
    const parts = Object.fromEntries(partFormat(zone).formatToParts(instant).map((part) => [part.type, Number(part.value)]));
    return { year: parts.year, month: parts.month, day: parts.day, hour: parts.hour, minute: parts.minute, second: parts.second };
  } catch {
    return undefined;
  }
}

export const pad2 = (value: number) => String(value).padStart(2, '0');

/** `YYYY-MM-DD` of an instant in Beijing time. */
export function beijingDate(instant: number): string | undefined {
  const wall = wallParts(instant);
  return wall && `${wall.year}-${pad2(wall.month)}-${pad2(wall.day)}`;
}

const clock = new Intl.DateTimeFormat('zh-CN', { timeZone: BEIJING_ZONE, hour: '2-digit', minute: '2-digit', hourCycle: 'h23' });

/** "HH:mm" in Beijing time; empty for an unreadable time. */
export function beijingClock(time: string | number | Date): string {
  const date = new Date(time);
  return Number.isNaN(date.getTime()) ? '' : clock.format(date);
}

/** "YYYY-MM-DD HH:mm:ss" in Beijing time of seconds, milliseconds or a date text; "-" when missing or unreadable. */
export function formatBeijingTime(value: unknown): string {
  if (value === null || value === undefined || value === '') return '-';
  const instant = new Date(typeof value === 'number' && value < 1e12 ? value * 1000 : (value as string | number)).getTime();
  const wall = wallParts(instant);
  if (!wall) return '-';
  return `${wall.year}-${pad2(wall.month)}-${pad2(wall.day)} ${pad2(wall.hour)}:${pad2(wall.minute)}:${pad2(wall.second)}`;
}
