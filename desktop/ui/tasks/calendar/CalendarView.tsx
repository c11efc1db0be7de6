import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import type { PlanOverview } from '../model/planOverview';
import type { TaskRecord } from '../model/record';
import { CALENDAR_GROUPS } from '../model/vocabulary';
import { addDays, todayText } from './dates';
import { DayView } from './DayView';
import { monthLabel } from './labels';
import { dayCounts, dayEntries, layoutMonth, type CalendarPlan } from './layout';
import { MonthView } from './MonthView';
import { PendingPanel } from './PendingPanel';
import { pendingPlans } from './dayTasks';
import { DatePicker } from './pickers/DatePicker';

interface Props {
  treeTasks: TaskRecord[];
  overviews: PlanOverview[];
  calendarPlans: CalendarPlan[];
  loading: boolean;
  inspectorOpen: boolean;
  onOpen(taskId: string): void;
  onCreate(): void;
  onDate(date: string): void;
}

const shiftMonth = (date: string, by: number) => {
  const [year, month] = date.split('-').map(Number);
  const index = year * 12 + month - 1 + by;
  return `${Math.floor(index / 12)}-${String((index % 12) + 1).padStart(2, '0')}-01`;
};

export function CalendarView({ treeTasks, overviews, calendarPlans, loading, inspectorOpen, onOpen, onCreate, onDate }: Props) {
  const [view, setView] = useState<'month' | 'day'>('month');
  const [date, setShownDate] = useState(todayText);
  const [selected, setSelected] = useState(todayText);
  const month = date.slice(0, 7);
  // the parent hears of the date in the same event, so a month switch renders once with its plans
  const setDate = (next: string) => {
    setShownDate(next);
    onDate(next);
  };
  useEffect(() => onDate(date), [date, onDate]);

  const entries = useMemo(() => dayEntries(calendarPlans, month), [calendarPlans, month]);
  const weeks = useMemo(() => layoutMonth(month, entries), [month, entries]);
  const counts = useMemo(() => dayCounts(entries), [entries]);
  const pending = useMemo(() => pendingPlans(overviews, calendarPlans), [overviews, calendarPlans]);

  const move = (by: number) => setDate(view === 'day' ? addDays(date, by) : shiftMonth(date, by));
  const header = useRef<HTMLDivElement | null>(null);
  const wide = useWidth(header) >= 800;

  return (
    <div className="relative flex min-h-0 flex-1 flex-col" data-testid="task-calendar">
      <div ref={header} className="flex flex-wrap items-center gap-2 border-b border-border px-4 py-2 text-sm">
        <div className="flex rounded-md border border-border" role="group">
          {(['month', 'day'] as const).map((mode) => (
            <button
              key={mode}
              type="button"
              aria-pressed={view === mode}
              className={`px-3 py-1 ${view === mode ? 'bg-primary text-primary-foreground' : ''}`}
              onClick={() => setView(mode)}
            >
              {mode === 'month' ? '月' : '日'}
            </button>
          ))}
        </div>
        <button type="button" className="rounded-md border border-border px-3 py-1" onClick={() => (setDate(todayText()), setSelected(todayText()))}>
          今天
        </button>
        <button type="button" title={view === 'day' ? '上一个日期' : '上一个月份'} aria-label={view === 'day' ? '上一个日期' : '上一个月份'} className="px-2" onClick={() => move(-1)}>
          ‹
        </button>
        {view === 'month' ? (
          <MonthPicker month={month} onMonth={(next) => setDate(`${next}-01`)} />
        ) : (
          <DatePicker value={date} onChange={(next) => next && setDate(next)} title="选择日期" />
        )}
        <button type="button" title={view === 'day' ? '下一个日期' : '下一个月份'} aria-label={view === 'day' ? '下一个日期' : '下一个月份'} className="px-2" onClick={() => move(1)}>
          ›
        </button>
        <div className="ml-auto flex items-center gap-3">
          {CALENDAR_GROUPS.map((group) => (
            <span key={group.group} className="flex items-center gap-1 text-xs" title={group.label}>
              <span className="h-2 w-2 rounded-full" style={{ background: group.color }} />
              {wide && group.label}
            </span>
          ))}
          <button type="button" className="rounded-md bg-primary px-3 py-1 text-primary-foreground" onClick={onCreate}>
            新建任务
          </button>
        </div>
      </div>
      {view === 'month' ? (
        <div className="relative flex min-h-0 flex-1">
          <MonthView
            month={month}
            weeks={weeks}
            counts={counts}
            calendarPlans={calendarPlans}
            treeTasks={treeTasks}
            selected={selected}
            loading={loading}
            inspectorOpen={inspectorOpen}
            onOpen={onOpen}
            onDay={(day) => {
              setSelected(day);
              setDate(day);
              setView('day');
            }}
          />
          <PendingPanel plans={pending} onOpen={onOpen} />
        </div>
      ) : (
        <DayView date={date} entries={entries} calendarPlans={calendarPlans} treeTasks={treeTasks} loading={loading} onOpen={onOpen} />
      )}
    </div>
  );
}

function useWidth(ref: React.RefObject<HTMLElement | null>) {
  const [width, setWidth] = useState(0);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    const observer = new ResizeObserver(() => setWidth(element.clientWidth));
    observer.observe(element);
    setWidth(element.clientWidth);
    return () => observer.disconnect();
  }, [ref]);
  return width;
}

function MonthPicker({ month, onMonth }: { month: string; onMonth(month: string): void }) {
  const [open, setOpen] = useState(false);
  const [year, setYear] = useState(Number(month.slice(0, 4)));
  return (
    <div className="relative">
      <button type="button" className="px-2 font-medium" onClick={() => (setYear(Number(month.slice(0, 4))), setOpen(!open))}>
        {monthLabel(month)}
      </button>
      {open && (
        <div className="absolute left-0 top-8 z-40 w-60 rounded-lg border border-border bg-popover p-2 text-popover-foreground shadow-lg">
          <div className="mb-2 flex items-center justify-between">
            <button type="button" aria-label="上一年" title="上一年" onClick={() => setYear(year - 1)}>
              ‹
            </button>
            <span>{`${year}年`}</span>
            <button type="button" aria-label="下一年" title="下一年" onClick={() => setYear(year + 1)}>
              ›
            </button>
          </div>
          <div className="grid grid-cols-4 gap-1">
            {Array.from({ length: 12 }, (_, index) => (
              <button
                key={index}
                type="button"
                className="rounded px-2 py-1 hover:bg-accent"
                onClick={() => {
                  onMonth(`${year}-${String(index + 1).padStart(2, '0')}`);
                  setOpen(false);
                }}
              >
                {`${index + 1}月`}
              </button>
            ))}
          </div>
        </div>
      )}
    </div>
  );
}
