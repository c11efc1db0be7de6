import { useRef, useState } from 'react';
import { useVirtualizer } from '@tanstack/react-virtual';
import type { PlanOverview } from '../model/planOverview';
import { taskTitle } from '../model/record';
import { calendarGroup, calendarWord, groupStyle } from '../model/vocabulary';

const ROW_PX = 44;

/** Plans without a date, floating over the month; dragged by its header inside the calendar. */
export function PendingPanel({ plans, onOpen }: { plans: PlanOverview[]; onOpen(id: string): void }) {
  const [collapsed, setCollapsed] = useState(false);
  const [offset, setOffset] = useState({ x: 0, y: 0 });
  const panel = useRef<HTMLDivElement | null>(null);
  const list = useRef<HTMLDivElement | null>(null);
  const rows = useVirtualizer({ count: plans.length, getScrollElement: () => list.current, estimateSize: () => ROW_PX, overscan: 6 });

  const drag = (event: React.PointerEvent) => {
    const element = panel.current;
    const bounds = element?.offsetParent?.getBoundingClientRect();
    if (!element || !bounds || (event.target as HTMLElement).closest('button')) return;
    const start = { x: event.clientX - offset.x, y: event.clientY - offset.y };
    const box = element.getBoundingClientRect();
    const limits = { minX: bounds.left - (box.left - offset.x), maxX: bounds.right - (box.right - offset.x), maxY: bounds.bottom - (box.bottom - offset.y), minY: bounds.top - (box.top - offset.y) };
    const move = (moveEvent: PointerEvent) =>
      setOffset({
        x: Math.min(Math.max(moveEvent.clientX - start.x, limits.minX), limits.maxX),
        y: Math.min(Math.max(moveEvent.clientY - start.y, limits.minY), limits.maxY),
      });
    const stop = () => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', stop);
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', stop);
  };

  return (
    <div
      ref={panel}
      data-testid="pending-panel"
      className="absolute right-3 top-3 z-10 w-72 rounded-lg border border-border bg-popover text-popover-foreground shadow-lg"
      style={{ transform: `translate(${offset.x}px, ${offset.y}px)` }}
    >
      <div className="flex cursor-move items-center gap-2 px-3 py-2 text-sm font-medium" onPointerDown={drag}>
        待排期任务 <span className="rounded-full bg-accent px-2 text-xs">{plans.length}</span>
        <button type="button" className="ml-auto text-xs text-muted-foreground" onClick={() => setCollapsed(!collapsed)}>
          {collapsed ? '展开待排期任务' : '收起待排期任务'}
        </button>
      </div>
      {!collapsed &&
        (plans.length === 0 ? (
          <div className="px-3 pb-3 text-sm text-muted-foreground">暂无待排期任务</div>
        ) : (
          <div ref={list} className="max-h-72 overflow-y-auto px-1 pb-2">
            <div className="relative" style={{ height: rows.getTotalSize() }}>
              {rows.getVirtualItems().map((row) => {
                const plan = plans[row.index];
                const word = calendarWord(plan.status);
                return (
                  <button
                    key={plan.root.id}
                    type="button"
                    data-testid="pending-plan"
                    className="absolute inset-x-0 flex flex-col rounded px-2 py-1 text-left hover:bg-accent"
                    style={{ top: row.start, height: ROW_PX }}
                    onClick={() => onOpen(plan.root.id)}
                  >
                    <span className="flex items-center gap-2 text-sm">
                      <span className="h-2 w-2 rounded-full" style={{ background: groupStyle(calendarGroup(plan.status)).color }} />
                      <span className="truncate">{taskTitle(plan.root)}</span>
                    </span>
                    <span className="text-xs text-muted-foreground">
                      {plan.totalLeafCount ? `${plan.completedLeafCount}/${plan.totalLeafCount} · ${word}` : word}
                    </span>
                  </button>
                );
              })}
            </div>
          </div>
        ))}
    </div>
  );
}
