import { useVirtualizer } from '@tanstack/react-virtual';
import { useEffect, useMemo, useRef, useState } from 'react';
import type { AgentRecord } from '../../../shell/state';
import { completedExecutionUnits, type PlanOverview } from '../../model/planOverview';
import type { TaskRecord } from '../../model/record';
import { taskTitle } from '../../model/record';
import { boardWord, executorName } from '../../model/vocabulary';
import { BatchDelete } from './BatchDelete';
import { barPercent, boardPlans, chartDays, chartScale, COLUMNS, RANGE_NAMES, type BoardRange } from './boardModel';

interface Props {
  overviews: PlanOverview[];
  all: TaskRecord[];
  agents: AgentRecord[];
  selection: string[];
  onSelection(ids: string[]): void;
  onOpen(id: string): void;
}

export default function Board({ overviews, all, agents, selection, onSelection, onOpen }: Props) {
  const [range, setRange] = useState<BoardRange>('week');
  const [deleting, setDeleting] = useState(false);
  const now = new Date();
  const columns = boardPlans(overviews, range, now);
  const unitTimes = useMemo(() => completedExecutionUnits(all).map((unit) => Date.parse(unit.finishedAt)), [all]);
  const name = RANGE_NAMES[range];

  // the selection keeps only ids that are still plans
  useEffect(() => {
    const ids = new Set(overviews.map((overview) => overview.root.id));
    if (selection.some((id) => !ids.has(id))) onSelection(selection.filter((id) => ids.has(id)));
  }, [overviews, selection, onSelection]);

  const toggle = (id: string) => onSelection(selection.includes(id) ? selection.filter((entry) => entry !== id) : [...selection, id]);
  const selected = overviews.filter((overview) => selection.includes(overview.root.id));

  return (
    <div className="flex min-h-0 flex-1 flex-col" data-testid="task-board">
      <div className="flex items-center gap-3 px-4 py-3">
        <div>
          <h2 className="font-semibold">任务执行看板</h2>
          <div className="text-xs text-muted-foreground">查看计划整体状态、完成趋势与待关注的执行任务</div>
        </div>
        <div className="ml-auto flex rounded-md border border-border text-sm">
          {(['week', 'month'] as const).map((entry) => (
            <button key={entry} type="button" aria-pressed={range === entry} className={`px-3 py-1 ${range === entry ? 'bg-primary text-primary-foreground' : ''}`} onClick={() => setRange(entry)}>
              {RANGE_NAMES[entry]}
            </button>
          ))}
        </div>
        <button
          type="button"
          title="批量删除任务"
          disabled={selection.length === 0}
          className="rounded-md border border-border px-3 py-1 text-sm disabled:opacity-40"
          onClick={() => setDeleting(true)}
        >
          批量删除任务
        </button>
      </div>
      <div className="min-h-0 flex-1 overflow-x-auto px-4 pb-4">
        <div className="grid h-full min-w-[70rem] grid-cols-5 gap-3">
          {COLUMNS.map((column) => {
            const plans = columns.get(column.column)!;
            return (
              <section key={column.column} className="flex min-h-0 flex-col rounded-lg bg-accent/40 p-2" data-column={column.column}>
                <div className="mb-2 rounded-md bg-card p-3 text-card-foreground">
                  <div className="flex items-center gap-2 text-sm">
                    <span className={column.column === 'running' && plans.length > 0 ? 'animate-spin' : ''}>◌</span>
                    {column.title}
                    <span className="ml-auto text-lg font-semibold">{plans.length}</span>
                  </div>
                  <div className="text-xs text-muted-foreground">{`${name}${column.suffix}`}</div>
                </div>
                {column.column === 'completed' && <Chart unitTimes={unitTimes} range={range} now={now} />}
                <CardList plans={plans} agents={agents} selection={selection} onToggle={toggle} onOpen={onOpen} />
              </section>
            );
          })}
        </div>
      </div>
      {deleting && (
        <BatchDelete
          plans={selected}
          onClose={() => setDeleting(false)}
          onDeleted={() => {
            onSelection([]);
            setDeleting(false);
          }}
        />
      )}
    </div>
  );
}

const CARD_PX = 112;

function CardList({ plans, agents, selection, onToggle, onOpen }: { plans: PlanOverview[]; agents: AgentRecord[]; selection: string[]; onToggle(id: string): void; onOpen(id: string): void }) {
  const scroller = useRef<HTMLDivElement | null>(null);
  const rows = useVirtualizer({ count: plans.length, getScrollElement: () => scroller.current, estimateSize: () => CARD_PX, overscan: 4 });
  if (!plans.length) return <div className="p-3 text-center text-sm text-muted-foreground">暂无任务</div>;
  return (
    <div ref={scroller} className="min-h-0 flex-1 overflow-y-auto">
      <div className="relative" style={{ height: rows.getTotalSize() }}>
        {rows.getVirtualItems().map((row) => {
          const plan = plans[row.index];
          const title = taskTitle(plan.root);
          const failed = plan.status === 'failed' || plan.status === 'cancelled';
          return (
            <div
              key={plan.root.id}
              data-testid="board-card"
              data-plan={plan.root.id}
              className={`absolute inset-x-0 rounded-md border p-2 text-sm ${plan.status === 'done' ? 'border-emerald-500/40 bg-emerald-500/10' : 'border-border bg-card'}`}
              style={{ top: row.start, height: CARD_PX - 8 }}
            >
              <div className="flex items-center gap-2">
                <input type="checkbox" aria-label={`选择 ${title}`} checked={selection.includes(plan.root.id)} onChange={() => onToggle(plan.root.id)} />
                <button type="button" className="flex-1 truncate text-left font-medium" onClick={() => onOpen(plan.root.id)}>
                  {title}
                </button>
                {(plan.root.priority ?? 0) >= 2 && <span className="text-xs text-red-600 dark:text-red-400">紧急</span>}
              </div>
              <div className="truncate text-xs text-muted-foreground">{executorName(plan.root, agents, true)}</div>
              <div className="flex justify-between text-xs">
                <span>{plan.totalLeafCount ? `${plan.completedLeafCount}/${plan.totalLeafCount} 已完成` : ''}</span>
                <span>{boardWord(plan.status)}</span>
              </div>
              {failed && plan.root.error_msg && <div className="truncate text-xs text-red-600 dark:text-red-400">{plan.root.error_msg}</div>}
            </div>
          );
        })}
      </div>
    </div>
  );
}

function Chart({ unitTimes, range, now }: { unitTimes: number[]; range: BoardRange; now: Date }) {
  const days = chartDays(unitTimes, range, now);
  const scale = chartScale(days.map((day) => day.count));
  const total = days.reduce((sum, day) => sum + day.count, 0);
  return (
    <div className="mb-2 rounded-md bg-card p-3 text-card-foreground" data-testid="completion-chart">
      <div className="flex items-baseline justify-between">
        <div>
          <div className="text-sm font-medium">已完成趋势</div>
          <div className="text-xs text-muted-foreground">按每日执行单元实际完成日期统计</div>
        </div>
        <div className="text-xs text-muted-foreground">
          {`${RANGE_NAMES[range]}完成`} <span className="text-base font-semibold text-foreground">{total}</span>
        </div>
      </div>
      <div className="relative mt-2 flex h-24 items-end gap-0.5">
        <span className="absolute left-0 top-1/2 text-[10px] text-muted-foreground">{scale / 2}</span>
        {days.map((day) => (
          <div key={day.date} className="flex h-full flex-1 flex-col justify-end" title={`${day.date} · 完成 ${day.count} 项`}>
            <div className={`rounded-t ${day.today ? 'bg-primary' : 'bg-emerald-500/70'}`} style={{ height: `${barPercent(day.count, scale)}%` }} />
          </div>
        ))}
      </div>
      <div className="flex gap-0.5 text-[9px] text-muted-foreground">
        {days.map((day) => (
          <span key={day.date} className={`flex-1 truncate text-center ${day.today ? 'font-semibold text-foreground' : ''}`}>
            {day.label}
          </span>
        ))}
      </div>
    </div>
  );
}
