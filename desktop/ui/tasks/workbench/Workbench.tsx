import { useQuery } from '@tanstack/react-query';
import { lazy, Suspense, useCallback, useEffect, useState } from 'react';
import { queries, recordUsage } from '../../shell/api';
import { useUiStore, type AgentRecord } from '../../shell/state';
import { CalendarView } from '../calendar/CalendarView';
import { todayText } from '../calendar/dates';
import { Inspector } from './inspector/Inspector';
import { startNewTask } from './newTask';
import { useWorkbenchData } from './useWorkbenchData';

const Board = lazy(() => import('./board/Board'));
const TaskPage = lazy(() => import('./taskPage/TaskPage'));

type View = 'calendar' | 'board';

export default function Workbench() {
  const [view, setView] = useState<View>('calendar');
  const [month, setMonth] = useState(() => todayText().slice(0, 7));
  const [inspected, setInspected] = useState<{ id: string; tab?: string } | null>(null);
  const [pageId, setPageId] = useState<string | null>(null);
  const [selection, setSelection] = useState<string[]>([]);
  const data = useWorkbenchData(month);
  const agents = useQuery(queries.agents());
  const sessions = useQuery(queries.sessions());
  const pendingTaskId = useUiStore((state) => state.pendingTaskId);

  const open = useCallback((id: string, tab?: string) => {
    recordUsage('task.view', { task_id: id });
    setInspected({ id, tab });
  }, []);

  useEffect(() => {
    if (!pendingTaskId) return;
    setPageId(null);
    open(pendingTaskId, '执行结果');
    useUiStore.getState().setPendingTaskId(null);
  }, [pendingTaskId, open]);

  const onDate = useCallback((date: string) => setMonth(date.slice(0, 7)), []);
  const switchView = (next: View) => {
    if (next === 'calendar') setSelection([]);
    if (next === 'board') setInspected(null);
    setView(next);
  };
  const agentList = Array.isArray(agents.data) ? (agents.data as AgentRecord[]) : undefined;

  if (pageId) {
    return (
      <Suspense fallback={<div className="p-6 text-sm text-muted-foreground">任务详情加载中…</div>}>
        <TaskPage id={pageId} agents={agentList ?? []} onNavigate={setPageId} onBack={() => setPageId(null)} />
      </Suspense>
    );
  }

  return (
    <div className="flex h-full min-h-0 flex-col bg-background text-foreground" data-testid="task-workbench">
      <header className="flex items-center gap-3 border-b border-border px-4 py-3">
        <span className="flex h-8 w-8 items-center justify-center rounded-md bg-primary text-primary-foreground">硅</span>
        <div>
          <div className="flex items-center gap-2">
            <h1 className="text-lg font-semibold">radu</h1>
            <span className="rounded-full bg-accent px-2 text-xs" data-testid="top-level-count">
              {data.roots.length}
            </span>
          </div>
          <div className="text-xs text-muted-foreground">智能执行工作台</div>
        </div>
        <div className="ml-auto flex rounded-md border border-border text-sm" role="tablist">
          {(['calendar', 'board'] as const).map((mode) => (
            <button
              key={mode}
              type="button"
              role="tab"
              aria-selected={view === mode}
              className={`px-3 py-1 ${view === mode ? 'bg-primary text-primary-foreground' : ''}`}
              onClick={() => switchView(mode)}
            >
              {mode === 'calendar' ? '日历' : '任务看板'}
            </button>
          ))}
        </div>
      </header>
      <div className="relative flex min-h-0 flex-1">
        {view === 'calendar' ? (
          <CalendarView
            treeTasks={data.all}
            overviews={data.overviews}
            calendarPlans={data.calendarPlans}
            loading={data.loading}
            inspectorOpen={!!inspected}
            onOpen={open}
            onCreate={() =>
              void startNewTask({
                loading: agents.isLoading || sessions.isLoading,
                failed: agents.isError || sessions.isError,
                agents: agentList,
              })
            }
            onDate={onDate}
          />
        ) : (
          <Suspense fallback={<div className="p-6 text-sm text-muted-foreground">加载中…</div>}>
            <Board
              overviews={data.overviews}
              all={data.all}
              agents={agentList ?? []}
              selection={selection}
              onSelection={setSelection}
              onOpen={open}
            />
          </Suspense>
        )}
        <Inspector
          target={inspected}
          agents={agentList ?? []}
          onOpen={open}
          onClose={() => setInspected(null)}
          onFullPage={(id) => {
            setInspected(null);
            setPageId(id);
          }}
        />
      </div>
    </div>
  );
}
