import { pad2, wallParts, type WallParts } from '../../shared/time/beijing';
import {
  DATE_SOURCE,
  TIME_SOURCE,
  ZONE_SOURCE,
  dateFields,
  offsetOf,
  readClock,
  readDeviceInstant,
  wallInstant,
  zoneMinutes,
} from './deviceTime';

// Times inside result texts are rewritten into Beijing time, each time text once, in one left-to-right pass.

const FULL = `(?<!\\d)${DATE_SOURCE}([ T]?)${TIME_SOURCE}(${ZONE_SOURCE})?(?!\\d)`;
const MONTH_DAY = `(?<!\\d)(\\d{1,2})[-/](\\d{1,2})[ T]${TIME_SOURCE}(?!\\d)`;
const PUBLISHED = `发布时间${TIME_SOURCE}(?!\\d)`;
const ANY = new RegExp(`(${FULL})|(${MONTH_DAY})|(${PUBLISHED})`, 'gi');

// group positions inside ANY
const F = 1; // full: date groups F+1..F+7, separator F+8, time F+9..F+12, zone F+13
const M = 15; // month-day: month M+1, day M+2, time M+3..M+6
const P = 22; // published: time P+1..P+4

const clockText = (wall: WallParts, seconds: boolean) =>
  `${pad2(wall.hour)}:${pad2(wall.minute)}${seconds ? `:${pad2(wall.second)}` : ''}`;

/** The device clock's wall parts at an instant (UTC shifted by the device offset). */
function deviceWall(instant: number, offset: number): WallParts {
  return wallParts(instant + offset * 60000, 'UTC')!;
}

function rewriteFull(groups: string[], offset: number): string | undefined {
  const separator = groups[F + 8];
  const zone = groups[F + 13];
  if (!separator && !zone) return undefined;
  const [year, month, day] = dateFields(groups, F + 1);
  const wall = wallInstant(year, month, day, readClock(groups[F + 9], groups[F + 10], groups[F + 11], groups[F + 12]));
  if (wall === undefined) return undefined;
  const zoneShift = zone ? zoneMinutes(zone) : offset;
  if (zoneShift === undefined) return undefined;
  const beijing = wallParts(wall - zoneShift * 60000);
  if (!beijing) return undefined;
  const date = `${beijing.year}-${pad2(beijing.month)}-${pad2(beijing.day)}`;
  return separator ? `${date} ${clockText(beijing, groups[F + 11] !== undefined)}` : date;
}

function rewriteMonthDay(groups: string[], offset: number, reference: WallParts | undefined): string | undefined {
  if (!reference) return undefined;
  const clock = readClock(groups[M + 3], groups[M + 4], groups[M + 5], groups[M + 6]);
  const wall = wallInstant(reference.year, Number(groups[M + 1]), Number(groups[M + 2]), clock);
  if (wall === undefined) return undefined;
  const beijing = wallParts(wall - offset * 60000)!;
  return `${pad2(beijing.month)}/${pad2(beijing.day)} ${clockText(beijing, groups[M + 5] !== undefined)}`;
}

function rewritePublished(groups: string[], offset: number, reference: WallParts | undefined): string | undefined {
  if (!reference) return undefined;
  const clock = readClock(groups[P + 1], groups[P + 2], groups[P + 3], groups[P + 4]);
  const wall = wallInstant(reference.year, reference.month, reference.day, clock);
  if (wall === undefined) return undefined;
  return `发布时间${clockText(wallParts(wall - offset * 60000)!, groups[P + 3] !== undefined)}`;
}

export interface TimeSource {
  finished_at?: string;
  started_at?: string;
  updated_at?: string;
}

/** The reference time of a run or task: finish, else start, else update. */
export function referenceTime(source: TimeSource): string | undefined {
  return [source.finished_at, source.started_at, source.updated_at].find(
    (time) => time && !time.startsWith('0001-01-01T00:00:00'),
  );
}

/** A result text with its device times written in Beijing time; anything unreadable stays as it was. */
export function rewriteTimes(text: string, offsetMinutes?: number | null, reference?: string): string {
  const offset = offsetOf(offsetMinutes);
  const referenceInstant = readDeviceInstant(reference, offset);
  const referenceWall = referenceInstant === undefined ? undefined : deviceWall(referenceInstant, offset);
  return text.replace(ANY, (match: string, ...rest: unknown[]) => {
    const groups = [match, ...(rest as string[])];
    const rewritten = groups[F]
      ? rewriteFull(groups, offset)
      : groups[M]
        ? rewriteMonthDay(groups, offset, referenceWall)
        : rewritePublished(groups, offset, referenceWall);
    return rewritten ?? match;
  });
}
