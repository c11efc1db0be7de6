import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import type { TaskRecord } from '../model/record';
import { calendarWord, groupStyle, calendarGroup } from '../model/vocabulary';
import { slashDate, todayText } from './dates';
import { DayPreview, type PreviewTarget } from './Preview';
import { WEEKDAYS } from './labels';
import { entryColor, planRow, plansOnDay, rowCapacity, type CalendarPlan, type DayEntry, type Segment, type Tier, type WeekLayout } from './layout';

interface Props {
  month: string;
  weeks: WeekLayout[];
  counts: Map<string, { done: number; total: number }>;
  calendarPlans: CalendarPlan[];
  treeTasks: TaskRecord[];
  selected: string;
  loading: boolean;
  inspectorOpen: boolean;
  onOpen(taskId: string): void;
  onDay(date: string): void;
}

/** Measures the first row's bar area; every row has the same height. */
function useRowHeight() {
  const ref = useRef<HTMLDivElement | null>(null);
  const [height, setHeight] = useState<number | undefined>(undefined);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    const measure = () => setHeight(element.clientHeight || undefined);
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  return { ref, height };
}

export function MonthView(props: Props) {
  const { ref, height } = useRowHeight();
  const container = useRef<HTMLDivElement | null>(null);
  const [preview, setPreview] = useState<PreviewTarget | null>(null);
  const closing = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const showPreview = (target: PreviewTarget | null) => {
    clearTimeout(closing.current);
    setPreview((current) => (target && current?.pinned && !target.pinned ? current : target));
  };
  // leaving a bar or the preview closes it after 120 ms unless it is pinned or the pointer came back
  const leavePreview = () => {
    clearTimeout(closing.current);
    closing.current = setTimeout(() => setPreview((current) => (current?.pinned ? current : null)), 120);
  };
  useEffect(() => () => clearTimeout(closing.current), []);
  // closing the inspector closes the previews with it
  useEffect(() => {
    if (!props.inspectorOpen) setPreview(null);
  }, [props.inspectorOpen]);
  const [dayList, setDayList] = useState<{ week: number; column: number } | null>(null);
  const today = todayText();

  useEffect(() => {
    if (!dayList) return;
    const onKey = (event: KeyboardEvent) => event.key === 'Escape' && setDayList(null);
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [dayList]);

  return (
    <div ref={container} className="relative flex min-h-0 flex-1 flex-col" data-testid="month-view" onScroll={() => showPreview(null)}>
      <div className="grid grid-cols-7 border-b border-border text-xs text-muted-foreground">
        {WEEKDAYS.map((day) => (
          <div key={day} className="px-2 py-1 text-center">
            {day}
          </div>
        ))}
      </div>
      <div className="grid min-h-0 flex-1 grid-rows-6">
        {props.weeks.map((week, index) => (
          // rows keep their elements across months: the measured first row stays observed
          <WeekRow
            key={index}
            week={week}
            index={index}
            barRef={index === 0 ? ref : undefined}
            height={height}
            today={today}
            {...props}
            onPreview={showPreview}
            onLeave={leavePreview}
            onDayList={(column) => setDayList({ week: index, column })}
          />
        ))}
      </div>
      {dayList && (
        <DayList
          week={props.weeks[dayList.week]}
          column={dayList.column}
          onClose={() => setDayList(null)}
          onOpen={(id) => {
            setDayList(null);
            props.onOpen(id);
          }}
        />
      )}
      {preview && container.current && (
        <DayPreview
          target={preview}
          container={container.current}
          calendarPlans={props.calendarPlans}
          treeTasks={props.treeTasks}
          onEnter={() => clearTimeout(closing.current)}
          onLeave={leavePreview}
          onClose={() => showPreview(null)}
          onOpen={(id) => {
            setPreview((current) => current && { ...current, pinned: true });
            props.onOpen(id);
          }}
        />
      )}
      {props.loading && (
        <div className="absolute inset-0 flex items-center justify-center bg-background/60 text-sm text-muted-foreground">加载中…</div>
      )}
    </div>
  );
}

interface RowProps extends Props {
  week: WeekLayout;
  index: number;
  barRef?: React.Ref<HTMLDivElement>;
  height: number | undefined;
  today: string;
  onPreview(target: PreviewTarget | null): void;
  onLeave(): void;
  onDayList(column: number): void;
}

function WeekRow({ week, barRef, height, today, month, selected, onDay, onPreview, onLeave, onDayList, ...rest }: RowProps) {
  const row = planRow(week, height);
  const { tier } = row;
  return (
    <div className="relative grid min-h-0 grid-cols-7 border-b border-border" data-testid="week-row" data-capacity={rowCapacity(height)} onScroll={() => onPreview(null)}>
      {week.dates.map((date, column) => {
        const inMonth = date.startsWith(month);
        const label = slashDate(date);
        return (
          <div key={date} className={`flex flex-col border-r border-border ${inMonth ? '' : 'opacity-50'}`}>
            <div className="flex items-center justify-between px-1 pt-1">
              <button
                type="button"
                aria-label={`打开${label}日历`}
                onClick={() => onDay(date)}
                className={`flex h-6 w-6 items-center justify-center rounded-full text-xs ${
                  date === today ? 'bg-[#4B8CF8] text-white' : date === selected ? 'bg-[#4B8CF8]/20' : ''
                }`}
              >
                {Number(date.slice(8))}
              </button>
              {row.hidden[column] > 0 && (
                <button
                  type="button"
                  data-testid="more-plans"
                  aria-label={`${label}还有${row.hidden[column]}个计划`}
                  title="查看当天全部计划"
                  className="rounded px-1 text-xs text-muted-foreground hover:bg-accent"
                  onClick={() => onDayList(column)}
                >
                  +{row.hidden[column]}
                </button>
              )}
            </div>
          </div>
        );
      })}
      <div ref={barRef} className="pointer-events-none absolute inset-x-0 bottom-0 top-8" style={tierSizes(tier)}>
        {week.segments
          .filter((segment) => segment.lane < row.visible)
          .map((segment) => (
            <Bar key={`${segment.planId}-${segment.first}`} segment={segment} top={segment.lane * (tier.bar + tier.gap) + 1} tier={tier} onPreview={onPreview} onLeave={onLeave} {...rest} />
          ))}
      </div>
    </div>
  );
}

// one set of sizes per row, read by every bar through CSS variables
const tierSizes = (tier: Tier) =>
  ({ '--bar': `${tier.bar}px`, '--title': `${tier.title}px`, '--font': `${tier.font}px`, '--mark': `${tier.mark}px` }) as React.CSSProperties;

interface BarProps {
  segment: Segment;
  top: number;
  tier: Tier;
  counts: Props['counts'];
  onOpen(taskId: string): void;
  onPreview(target: PreviewTarget | null): void;
  onLeave(): void;
}

function Bar({ segment, top, tier, counts, onOpen, onPreview, onLeave }: BarProps) {
  const count = counts.get(segment.planId);
  const columns = segment.last - segment.first + 1;
  const left = `calc(${(segment.first / 7) * 100}% + ${segment.continuesBefore ? 0 : 4}px)`;
  const width = `calc(${(columns / 7) * 100}% - ${(segment.continuesBefore ? 0 : 4) + (segment.continuesAfter ? 0 : 4)}px)`;
  const color = groupStyle(calendarGroup(segment.planStatus)).color;
  const [leftRadius, rightRadius] = [segment.continuesBefore ? 0 : 6, segment.continuesAfter ? 0 : 6];
  const openPlan = () => onOpen(segment.days[0].entries[0].planId);
  const dayAt = (event: React.PointerEvent<HTMLDivElement>) => {
    const box = event.currentTarget.getBoundingClientRect();
    const share = Math.min(Math.max((event.clientX - box.left) / Math.max(box.width, 1), 0), 0.9999);
    return segment.days[Math.floor(share * segment.days.length)];
  };
  const show = (day: Segment['days'][number], element: HTMLElement, pinned = false) => {
    onPreview({ planId: segment.planId, planName: segment.name, date: day.date, anchor: element.getBoundingClientRect(), pinned });
  };
  return (
    <div
      data-testid="calendar-bar"
      data-plan={segment.planId}
      data-lane={segment.lane}
      data-continues-before={segment.continuesBefore}
      data-continues-after={segment.continuesAfter}
      className={`pointer-events-auto absolute h-[var(--bar)] overflow-hidden border border-[color:var(--plan)] bg-card text-card-foreground ${
        segment.continuesBefore || segment.continuesAfter ? 'border-dashed' : ''
      }`}
      style={{ top, left, width, '--plan': color, borderRadius: `${leftRadius}px ${rightRadius}px ${rightRadius}px ${leftRadius}px` } as React.CSSProperties}
      onPointerMove={(event) => show(dayAt(event), event.currentTarget)}
      onPointerLeave={onLeave}
    >
      <button type="button" className="flex h-[var(--title)] w-full items-center gap-1 px-1 text-left text-[length:var(--font)]" onClick={openPlan}>
        {segment.continuesBefore && <span aria-hidden>‹</span>}
        <span className="h-2 w-2 shrink-0 rounded-full bg-[var(--plan)]" />
        <span className="truncate">{segment.name}</span>
        {tier.showsCount && count && <span className="ml-auto shrink-0 text-muted-foreground">{`${count.done}/${count.total}`}</span>}
        {segment.continuesAfter && <span aria-hidden>›</span>}
      </button>
      <div className="grid gap-0.5 px-1" style={{ gridTemplateColumns: `repeat(${segment.days.length}, 1fr)` }}>
        {segment.days.map((day) => (
          <button
            key={day.date}
            type="button"
            aria-label={`${slashDate(day.date)} ${calendarWord(day.entries[0].status)}`}
            className="h-[var(--mark)] rounded-sm"
            style={{ background: entryColor(day.entries[0].status) }}
            onClick={(event) => show(day, event.currentTarget, true)}
          />
        ))}
      </div>
    </div>
  );
}

function DayList({ week, column, onClose, onOpen }: { week: WeekLayout; column: number; onClose(): void; onOpen(id: string): void }) {
  const ref = useRef<HTMLDivElement | null>(null);
  useEffect(() => {
    const outside = (event: PointerEvent) => ref.current && !ref.current.contains(event.target as Node) && onClose();
    document.addEventListener('pointerdown', outside);
    return () => document.removeEventListener('pointerdown', outside);
  }, [onClose]);
  const date = week.dates[column];
  return (
    <div
      ref={ref}
      role="dialog"
      data-testid="day-plan-list"
      className="absolute left-1/2 top-1/3 z-20 w-72 -translate-x-1/2 rounded-lg border border-border bg-popover p-2 text-popover-foreground shadow-lg"
    >
      <div className="mb-1 text-xs text-muted-foreground">{slashDate(date)}</div>
      {plansOnDay(week, column).map((segment) => {
        const entry: DayEntry = segment.days.find((day) => day.date === date)!.entries[0];
        return (
          <button
            key={segment.planId}
            type="button"
            className="flex w-full items-center gap-2 rounded px-2 py-1 text-left text-sm hover:bg-accent"
            onClick={() => onOpen(entry.planId)}
          >
            <span className="h-2 w-2 rounded-full" style={{ background: entryColor(entry.status) }} />
            <span className="flex-1 truncate">{segment.name}</span>
            <span className="text-xs text-muted-foreground">{calendarWord(entry.status)}</span>
          </button>
        );
      })}
    </div>
  );
}
