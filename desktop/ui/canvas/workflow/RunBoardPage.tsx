// "/runs": every device workflow run, refreshed every 3 s.
import { useEffect, useMemo, useRef, useState } from 'react';
import { useVirtualizer } from '@tanstack/react-virtual';
import { api } from '../../shell/api';
import { useCanvasStore } from '../documents/canvasStore';
import type { DeviceRun } from './deviceResults';
import { requestStop } from './stopRequest';
import { boardRuns, boardTitles, BOARD_REFRESH_MS, createdText, firstError, resultLine, resultStatusLabel, runCanvasLabel, runProgress, runStatusLabel } from './runBoard';

function useRuns(): DeviceRun[] | null {
  const [runs, setRuns] = useState<DeviceRun[] | null>(null);
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | null = null;
    let live = true;
    const load = async () => {
      try {
        const reply = await api.listWorkflowRuns();
        if (live) setRuns(boardRuns(reply));
      } catch {
        // The next refresh tries again.
      }
      if (live) timer = setTimeout(load, BOARD_REFRESH_MS);
    };
    void load();
    return () => {
      live = false;
      if (timer) clearTimeout(timer);
    };
  }, []);
  return runs;
}

export default function RunBoardPage() {
  const runs = useRuns();
  const projects = useCanvasStore((s) => s.projects);
  const templates = useCanvasStore((s) => s.templates);
  const titles = useMemo(() => boardTitles([...projects, ...templates]), [projects, templates]);
  const scroller = useRef<HTMLDivElement>(null);
  const rows = useVirtualizer({ count: runs?.length ?? 0, getScrollElement: () => scroller.current, estimateSize: () => 160, overscan: 4 });

  return (
    <div className="flex h-full flex-col gap-3 p-6 text-foreground">
      <div>
        <p className="text-xs text-muted-foreground">工作流</p>
        <h1 className="text-xl font-semibold">执行看板</h1>
        <p className="text-sm text-muted-foreground">画布一键执行与 Agent 会话提交的设备端运行都在这里,自动刷新。</p>
      </div>
      {runs === null && <p className="text-sm text-muted-foreground">正在加载运行记录...</p>}
      {runs?.length === 0 && <p className="text-sm text-muted-foreground">还没有任何工作流运行记录</p>}
      <div ref={scroller} className="min-h-0 flex-1 overflow-auto">
        <div className="relative w-full" style={{ height: rows.getTotalSize() }}>
          {rows.getVirtualItems().map((row) => {
            const run = runs![row.index];
            const created = createdText(run.created_at);
            const error = firstError(run);
            return (
              <div key={run.id} ref={rows.measureElement} data-index={row.index} data-testid="run-card" className="absolute left-0 top-0 w-full pb-3" style={{ transform: `translateY(${row.start}px)` }}>
                <div className="rounded-lg border border-border bg-card p-4 text-card-foreground">
                  <div className="flex items-center gap-2">
                    <span className="font-medium">{runCanvasLabel(run.project_id ?? '', titles.canvas)}</span>
                    <span className="rounded bg-muted px-2 py-0.5 text-xs">{runStatusLabel(run.status)}</span>
                    <span className="text-xs text-muted-foreground">{runProgress(run, created)}</span>
                    {run.status === 'running' && (
                      <button type="button" className="ml-auto rounded-md border border-border px-2 py-0.5 text-xs hover:bg-muted" onClick={() => void requestStop(run.id)}>
                        停止
                      </button>
                    )}
                  </div>
                  <ul className="mt-2 space-y-1 text-sm">
                    {run.results.map((result) => (
                      <li key={result.id} className="flex gap-2">
                        <span>{resultLine(result, titles.node)}</span>
                        <span className="text-muted-foreground">{resultStatusLabel(result.status)}</span>
                      </li>
                    ))}
                  </ul>
                  {error && <p className="mt-2 text-sm text-red-600 dark:text-red-400">{error}</p>}
                </div>
              </div>
            );
          })}
        </div>
      </div>
    </div>
  );
}
