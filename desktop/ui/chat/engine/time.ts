// One reading of the device's `created_at`, so that text order of `createdAt` is time order.

const ISO = /^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,9}))?)?)?\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?$/;

/**
 * Reads an ISO date-time with or without a zone; a time without a zone is read as UTC (the device
 * writes UTC). Returns the `toISOString()` form, or undefined for any other text.
 */
export function normaliseTime(value: unknown): string | undefined {
  if (typeof value !== 'string') return undefined;
  // the form the device writes comes back unchanged when it names a real moment: a history of
  // thousands of records is read without parsing and formatting each time again
  if (isCanonical(value)) return value;
  const m = ISO.exec(value.trim());
  if (!m) return undefined;
  const [, y, mo, d, h = '0', mi = '0', s = '0', frac = '', zone = 'Z'] = m;
  const ms = Number((frac + '000').slice(0, 3));
  const utc = Date.UTC(+y, +mo - 1, +d, +h, +mi, +s, ms);
  if (+mo < 1 || +mo > 12 || +d < 1 || +d > 31 || +h > 23 || +mi > 59 || +s > 60) return undefined;
  const offset = zoneMinutes(zone);
  const time = new Date(utc - offset * 60000);
  return Number.isNaN(time.getTime()) ? undefined : time.toISOString();
}

const CANONICAL = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/;
const MONTH_DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];

const field = (value: string, at: number, length: number) => Number(value.slice(at, at + length));
const isLeap = (year: number) => year % 4 === 0 && (year % 100 !== 0 || year % 400 === 0);

/** `toISOString()`'s own form with every field in range (years 0000-9999, as that form writes them). */
function isCanonical(value: string): boolean {
  if (value.length !== 24 || !CANONICAL.test(value)) return false;
  const year = field(value, 0, 4);
  const month = field(value, 5, 2);
  const day = field(value, 8, 2);
  if (month < 1 || month > 12 || day < 1) return false;
  const days = month === 2 && isLeap(year) ? 29 : MONTH_DAYS[month - 1];
  return day <= days && field(value, 11, 2) < 24 && field(value, 14, 2) < 60 && field(value, 17, 2) < 60;
}

function zoneMinutes(zone: string): number {
  if (zone === 'Z' || zone === 'z') return 0;
  const digits = zone.slice(1).replace(':', '');
  const minutes = Number(digits.slice(0, 2)) * 60 + Number(digits.slice(2, 4) || '0');
  return zone[0] === '-' ? -minutes : minutes;
}

export const nowIso = (now: number): string => new Date(now).toISOString();
export const EPOCH_ISO = new Date(0).toISOString();
