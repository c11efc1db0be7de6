import { useLayoutEffect, useState } from 'react';
import type { TaskRecord } from '../model/record';
import { calendarWord } from '../model/vocabulary';
import { executionTasks } from './dayTasks';
import { slashDate } from './dates';
import { dayLabel, entryColor, type CalendarPlan } from './layout';
import { previewPlace } from './placement';

export interface PreviewTarget {
  planId: string;
  planName: string;
  date: string;
  anchor: DOMRect;
  pinned: boolean;
}

interface Props {
  target: PreviewTarget;
  container: HTMLElement;
  calendarPlans: CalendarPlan[];
  treeTasks: TaskRecord[];
  onEnter(): void;
  onLeave(): void;
  onClose(): void;
  onOpen(taskId: string): void;
}

/** One plan's work on one day, floating by its day mark. */
export function DayPreview({ target, container, calendarPlans, treeTasks, onEnter, onLeave, onOpen }: Props) {
  const plan = calendarPlans.find((entry) => entry.id === target.planId);
  const tasks = plan ? executionTasks(plan, target.date, treeTasks) : [];
  const [box, setBox] = useState(() => container.getBoundingClientRect());
  useLayoutEffect(() => {
    const update = () => setBox(container.getBoundingClientRect());
    const observer = new ResizeObserver(update);
    observer.observe(container);
    return () => observer.disconnect();
  }, [container]);
  const place = previewPlace(
    {
      centerX: target.anchor.left + target.anchor.width / 2 - box.left,
      top: target.anchor.top - box.top,
      bottom: target.anchor.bottom - box.top,
    },
    { width: box.width, height: box.height },
    tasks.length,
  );
  return (
    <div
      data-testid="day-preview"
      className="absolute z-30 rounded-lg border border-border bg-popover p-3 text-popover-foreground shadow-lg"
      style={{ left: place.left, top: place.top, width: place.width }}
      onPointerEnter={onEnter}
      onPointerLeave={onLeave}
    >
      <div className="text-xs text-muted-foreground">{`${slashDate(target.date)} · ${dayLabel(plan, target.date)}`}</div>
      <div className="mb-2 truncate text-sm font-medium">{plan?.name || '未命名计划'}</div>
      {tasks.length ? (
        tasks.map((task) => (
          <button
            key={task.id}
            type="button"
            className="flex w-full items-center gap-2 rounded px-1 py-1 text-left text-sm hover:bg-accent"
            onClick={() => onOpen(task.id)}
          >
            <span className="h-2 w-2 shrink-0 rounded-full" style={{ background: entryColor(task.status) }} />
            <span className="flex-1 truncate">{task.title}</span>
            <span className="text-xs text-muted-foreground">{calendarWord(task.status)}</span>
          </button>
        ))
      ) : (
        <div className="text-sm text-muted-foreground">当天暂无可展示任务</div>
      )}
    </div>
  );
}
