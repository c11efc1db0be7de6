import { sliceClock, sliceDate } from './dates';
import type { DayEntry } from './layout';

// Day-view timeline: blocks placed by minutes of the day, side by side in lanes.

export const HOUR_PX = 64;
export const TOP_PX = 8;
const MIN_MINUTES = 30;

export interface DayBlock {
  entry: DayEntry;
  start: number;
  end: number;
  lane: number;
  lanes: number;
  top: number;
  height: number;
  form: 'line' | 'stacked' | 'full';
}

const minutesOf = (clock: string) => Number(clock.slice(0, 2)) * 60 + Number(clock.slice(3, 5));

function span(entry: DayEntry, date: string): [number, number] {
  const [startDate, finishDate] = [sliceDate(entry.actualStart), sliceDate(entry.actualFinish)];
  const [startClock, finishClock] = [sliceClock(entry.actualStart), sliceClock(entry.actualFinish)];
  if (startDate === date && finishDate === date && startClock && finishClock) {
    const [start, finish] = [minutesOf(startClock), minutesOf(finishClock)];
    if (finish > start) return [start, Math.max(finish, start + MIN_MINUTES)];
  }
  const start = entry.time ? minutesOf(entry.time) : 0;
  return [start, start + MIN_MINUTES];
}

export function dayBlocks(entries: readonly DayEntry[], date: string): DayBlock[] {
  const placed = entries
    .filter((entry) => entry.date === date)
    .map((entry) => ({ entry, span: span(entry, date) }))
    .sort((a, b) => a.span[0] - b.span[0] || (a.entry.id < b.entry.id ? -1 : a.entry.id > b.entry.id ? 1 : 0));
  const laneEnds: number[] = [];
  const withLanes = placed.map(({ entry, span: [start, end] }) => {
    let lane = laneEnds.findIndex((laneEnd) => laneEnd <= start);
    if (lane < 0) lane = laneEnds.length;
    laneEnds[lane] = end;
    return { entry, start, end, lane };
  });
  return withLanes.map((block) => {
    const height = Math.max(24, ((block.end - block.start) / 60) * HOUR_PX - 4);
    return {
      ...block,
      lanes: laneEnds.length,
      top: TOP_PX + (block.start / 60) * HOUR_PX,
      height,
      form: height < 44 ? 'line' : height < 96 ? 'stacked' : 'full',
    };
  });
}

/** Opening scroll: the earliest block's hour, at most 08:00. */
export function initialScroll(blocks: readonly DayBlock[]): number {
  const earliest = blocks.reduce((hour, block) => Math.min(hour, Math.floor(block.start / 60)), 8);
  return earliest * HOUR_PX;
}

export const clockOf = (minutes: number) =>
  `${String(Math.floor(minutes / 60)).padStart(2, '0')}:${String(minutes % 60).padStart(2, '0')}`;
