import { formatBeijing } from '../../shared/time/beijing';
import { daysInMonth } from '../model/planOverview';

// Device times: zoned texts are instants; other texts are the device's wall clock at its UTC offset.

export const DEFAULT_OFFSET_MINUTES = 480;

export const DATE_SOURCE = String.raw`(\d{4})(?:-(\d{2})-(\d{2})|/(\d{2})/(\d{2})|年(\d{1,2})月(\d{1,2})日)`;
export const TIME_SOURCE = String.raw`(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?`;
export const ZONE_SOURCE = String.raw`\s*(?:Z|UTC|GMT|CST|[+-]\d{2}:?\d{2})`;

const WHOLE = new RegExp(`^${DATE_SOURCE}(?:([ T]?)${TIME_SOURCE})?(${ZONE_SOURCE})?$`, 'i');

export interface Clock {
  hour: number;
  minute: number;
  second: number;
  millisecond: number;
}

/** A UTC millisecond count for a wall date and clock, or undefined when any value is impossible. */
export function wallInstant(year: number, month: number, day: number, clock: Clock): number | undefined {
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return undefined;
  if (clock.hour > 23 || clock.minute > 59 || clock.second > 59) return undefined;
  return Date.UTC(year, month - 1, day, clock.hour, clock.minute, clock.second, clock.millisecond);
}

export function readClock(hour?: string, minute?: string, second?: string, millis?: string): Clock {
  return {
    hour: Number(hour ?? 0),
    minute: Number(minute ?? 0),
    second: Number(second ?? 0),
    millisecond: millis ? Number(millis.padEnd(3, '0')) : 0,
  };
}

/** Minutes east of UTC for a zone suffix, or undefined when it is impossible. */
export function zoneMinutes(zone: string): number | undefined {
  const text = zone.trim().toUpperCase();
  if (text === 'Z' || text === 'UTC' || text === 'GMT') return 0;
  if (text === 'CST') return 480;
  const match = /^([+-])(\d{2}):?(\d{2})$/.exec(text);
  if (!match || Number(match[2]) > 23 || Number(match[3]) > 59) return undefined;
  return (match[1] === '-' ? -1 : 1) * (Number(match[2]) * 60 + Number(match[3]));
}

/** The date fields of a DATE_SOURCE match starting at `index`. */
export function dateFields(groups: (string | undefined)[], index: number): [number, number, number] {
  const year = Number(groups[index]);
  const month = Number(groups[index + 1] ?? groups[index + 3] ?? groups[index + 5]);
  const day = Number(groups[index + 2] ?? groups[index + 4] ?? groups[index + 6]);
  return [year, month, day];
}

export const offsetOf = (offset: number | undefined | null) =>
  typeof offset === 'number' && Number.isFinite(offset) ? offset : DEFAULT_OFFSET_MINUTES;

/**
 * The instant a device time text names. Texts shaped like a date whose values are impossible give undefined and
 * never reach the general parser, which would roll them over into another day.
 */
export function readDeviceInstant(text: string | undefined | null, offset?: number | null): number | undefined {
  const value = (text ?? '').trim();
  if (!value || value.startsWith('0001-01-01T00:00:00')) return undefined;
  const match = WHOLE.exec(value);
  if (!match) {
    const parsed = Date.parse(value);
    return Number.isNaN(parsed) ? undefined : parsed;
  }
  const [year, month, day] = dateFields(match, 1);
  const clock = readClock(match[9], match[10], match[11], match[12]);
  const wall = wallInstant(year, month, day, clock);
  if (wall === undefined) return undefined;
  const zone = match[13];
  if (zone) {
    const minutes = zoneMinutes(zone);
    return minutes === undefined ? undefined : wall - minutes * 60000;
  }
  if (match[8] === '' && match[9] !== undefined) return undefined; // a time glued to the date is no wall time
  return wall - offsetOf(offset) * 60000;
}

/** A device time in Beijing time ("5月1日 18:00"), or the fallback when it cannot be read. */
export function deviceTimeText(text: string | undefined | null, offset?: number | null, fallback = '—'): string {
  const instant = readDeviceInstant(text, offset);
  return instant === undefined ? fallback : formatBeijing(instant);
}
