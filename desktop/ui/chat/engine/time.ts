// One reading of the device's `created_at`, so that text order of `createdAt` is time order.

const ISO = /^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,9}))?)?)?\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?$/;

/**
 * Reads an ISO date-time with or without a zone; a time without a zone is read as UTC (the device
 * writes UTC). Returns the `toISOString()` form, or undefined for any other text.
 */
export function normaliseTime(value: unknown): string | undefined {
  if (typeof value !== 'string') return undefined;
  const m = ISO.exec(value.trim());
  if (!m) return undefined;
  const [, y, mo, d, h = '0', mi = '0', s = '0', frac = '', zone = 'Z'] = m;
  const ms = Number((frac + '000').slice(0, 3));
  const utc = Date.UTC(+y, +mo - 1, +d, +h, +mi, +s, ms);
  if (+mo < 1 || +mo > 12 || +d < 1 || +d > 31 || +h > 23 || +mi > 59 || +s > 60) return undefined;
  const offset = zoneMinutes(zone);
  const time = new Date(utc - offset * 60000);
  if (Number.isNaN(time.getTime())) return undefined;
  // the form the device writes comes back unchanged when it names a real moment: a history of
  // thousands of records is read without formatting each time again
  return isCanonical(value, time) ? value : time.toISOString();
}

const CANONICAL = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/;

function isCanonical(value: string, time: Date): boolean {
  if (!CANONICAL.test(value)) return false;
  const fields = [time.getUTCFullYear(), time.getUTCMonth() + 1, time.getUTCDate(), time.getUTCHours(), time.getUTCMinutes(), time.getUTCSeconds()];
  const written = [value.slice(0, 4), value.slice(5, 7), value.slice(8, 10), value.slice(11, 13), value.slice(14, 16), value.slice(17, 19)];
  return fields.every((field, index) => field === Number(written[index]));
}

function zoneMinutes(zone: string): number {
  if (zone === 'Z' || zone === 'z') return 0;
  const digits = zone.slice(1).replace(':', '');
  const minutes = Number(digits.slice(0, 2)) * 60 + Number(digits.slice(2, 4) || '0');
  return zone[0] === '-' ? -minutes : minutes;
}

export const nowIso = (now: number): string => new Date(now).toISOString();
export const EPOCH_ISO = new Date(0).toISOString();
