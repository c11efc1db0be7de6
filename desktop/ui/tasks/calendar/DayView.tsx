import { useLayoutEffect, useRef, useState } from 'react';
import type { TaskRecord } from '../model/record';
import { calendarWord } from '../model/vocabulary';
import { executionTasks } from './dayTasks';
import { slashDate } from './dates';
import { HOUR_PX, TOP_PX, clockOf, dayBlocks, initialScroll } from './dayView';
import { longDayLabel } from './labels';
import { dayLabel, entryColor, type CalendarPlan, type DayEntry } from './layout';

interface Props {
  date: string;
  entries: DayEntry[];
  calendarPlans: CalendarPlan[];
  treeTasks: TaskRecord[];
  loading: boolean;
  onOpen(taskId: string): void;
}

const HOURS = Array.from({ length: 25 }, (_, hour) => hour);

export function DayView({ date, entries, calendarPlans, treeTasks, loading, onOpen }: Props) {
  const blocks = dayBlocks(entries, date);
  const timeline = useRef<HTMLDivElement | null>(null);
  const scrolled = useRef('');
  useLayoutEffect(() => {
    if (loading || !timeline.current || scrolled.current === date) return;
    scrolled.current = date;
    timeline.current.scrollTop = initialScroll(blocks);
  }, [date, loading, blocks]);
  const dayPlans = calendarPlans.filter((plan) => entries.some((entry) => entry.date === date && entry.calendarPlanId === plan.id));

  return (
    <div className="flex min-h-0 flex-1" data-testid="day-view">
      <div className="flex min-w-0 flex-1 flex-col">
        <div className="border-b border-border px-4 py-2">
          <div className="text-base font-medium">{longDayLabel(date)}</div>
          <div className="text-xs text-muted-foreground">当天任务时间轴</div>
        </div>
        {loading ? (
          <div className="p-4 text-sm text-muted-foreground">加载中…</div>
        ) : (
          <div ref={timeline} className="relative min-h-0 flex-1 overflow-y-auto" data-testid="day-timeline">
            <div className="relative" style={{ height: TOP_PX + 24 * HOUR_PX + 16 }}>
              {HOURS.map((hour) => (
                <div key={hour} className="absolute inset-x-0 border-t border-border/60 text-[11px] text-muted-foreground" style={{ top: TOP_PX + hour * HOUR_PX }}>
                  <span className="absolute -top-2 left-1 bg-background px-1">{clockOf(hour * 60)}</span>
                </div>
              ))}
              <div className="absolute bottom-0 left-14 right-2" style={{ top: 0 }}>
                {blocks.map((block) => {
                  const word = calendarWord(block.entry.status);
                  const color = entryColor(block.entry.status);
                  const time = `${clockOf(block.start)}`;
                  return (
                    <button
                      key={block.entry.id}
                      type="button"
                      data-testid="day-block"
                      data-start={clockOf(block.start)}
                      data-minutes={block.end - block.start}
                      title={`${block.entry.name} · ${word}`}
                      className={`absolute overflow-hidden rounded-md border-l-4 bg-card px-2 text-left text-xs text-card-foreground shadow-sm ${
                        block.form === 'line' ? 'flex items-center gap-2' : 'flex flex-col'
                      }`}
                      style={{
                        top: block.top,
                        height: block.height,
                        left: `${(block.lane / block.lanes) * 100}%`,
                        width: `calc(${100 / block.lanes}% - 4px)`,
                        borderLeftColor: color,
                      }}
                      onClick={() => onOpen(block.entry.planId)}
                    >
                      <span className="text-muted-foreground">{time}</span>
                      <span className="truncate font-medium">{block.entry.name}</span>
                      {block.form === 'full' && <span className="text-muted-foreground">{word}</span>}
                    </button>
                  );
                })}
              </div>
            </div>
          </div>
        )}
      </div>
      <aside className="hidden w-72 shrink-0 flex-col border-l border-border lg:flex">
        <div className="flex items-center gap-2 border-b border-border px-3 py-2 text-sm font-medium">
          当天计划 <span className="rounded-full bg-accent px-2 text-xs">{dayPlans.length}</span>
        </div>
        <div className="min-h-0 flex-1 overflow-y-auto p-2">
          {dayPlans.length === 0 ? (
            <div className="p-2 text-sm text-muted-foreground">当天没有排期计划</div>
          ) : (
            dayPlans.map((plan) => <DayPlan key={plan.id} plan={plan} date={date} treeTasks={treeTasks} onOpen={onOpen} />)
          )}
        </div>
      </aside>
    </div>
  );
}

function DayPlan({ plan, date, treeTasks, onOpen }: { plan: CalendarPlan; date: string; treeTasks: TaskRecord[]; onOpen(id: string): void }) {
  const [open, setOpen] = useState(true);
  const tasks = executionTasks(plan, date, treeTasks);
  return (
    <div className="mb-2 rounded-md border border-border p-2">
      <div className="text-xs text-muted-foreground">{`${slashDate(date)} · ${dayLabel(plan, date)}`}</div>
      <div className="flex items-center justify-between">
        <button type="button" className="truncate text-sm font-medium" onClick={() => onOpen(plan.id)}>
          {plan.name || '未命名计划'}
        </button>
        <button type="button" className="text-xs text-muted-foreground" onClick={() => setOpen(!open)}>
          {open ? '收起子任务' : '展开子任务'}
        </button>
      </div>
      {open &&
        (tasks.length ? (
          tasks.map((task) => (
            <button key={task.id} type="button" className="flex w-full items-center gap-2 py-0.5 text-left text-xs" onClick={() => onOpen(task.id)}>
              <span className="h-2 w-2 rounded-full" style={{ background: entryColor(task.status) }} />
              <span className="flex-1 truncate">{task.title}</span>
              <span className="text-muted-foreground">{calendarWord(task.status)}</span>
            </button>
          ))
        ) : (
          <div className="text-xs text-muted-foreground">当天暂无可展示子任务</div>
        ))}
    </div>
  );
}
