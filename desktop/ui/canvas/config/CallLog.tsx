import { Fragment, useCallback, useEffect, useState } from 'react';
import { api } from '../../shell/api';
import { CALL_LOG_PAGE_SIZE, callLogEntries, callLogRow, type CallLogRow, type StatusTone } from './callLog';

const TONE_CLASS: Record<StatusTone, string> = {
  failed: 'bg-red-500/15 text-red-600 dark:text-red-400',
  ok: 'bg-emerald-500/15 text-emerald-700 dark:text-emerald-400',
  other: 'bg-orange-500/15 text-orange-700 dark:text-orange-400',
  none: '',
};

const COLUMNS = ['时间', '模型', '状态', '耗时', '接口', '错误摘要'];

function Expanded({ row }: { row: CallLogRow }) {
  return (
    <div className="grid grid-cols-1 gap-3 md:grid-cols-2">
      <div>
        <div className="mb-1 text-xs font-medium">请求参数</div>
        <pre className="max-h-64 overflow-auto rounded bg-muted p-2 text-xs">{row.request}</pre>
      </div>
      <div>
        <div className="mb-1 text-xs font-medium">{row.error ? '错误' : '响应'}</div>
        <pre className="max-h-64 overflow-auto whitespace-pre-wrap rounded bg-muted p-2 text-xs">{row.error || row.response}</pre>
      </div>
    </div>
  );
}

export function CallLog() {
  const [rows, setRows] = useState<CallLogRow[]>([]);
  const [page, setPage] = useState(0);
  const [open, setOpen] = useState<number | null>(null);

  const load = useCallback(async () => {
    try {
      setRows(callLogEntries(await api.listGenerationLogs(300)).map(callLogRow));
    } catch {
      setRows([]); // a failed read shows an empty table
    }
    setPage(0);
    setOpen(null);
  }, []);

  useEffect(() => void load(), [load]);

  const pages = Math.max(1, Math.ceil(rows.length / CALL_LOG_PAGE_SIZE));
  const shown = rows.slice(page * CALL_LOG_PAGE_SIZE, (page + 1) * CALL_LOG_PAGE_SIZE);

  return (
    <section data-testid="call-log" className="flex flex-col gap-3">
      <div className="flex items-center justify-between">
        <div>
          <h3 className="text-base font-semibold">调用日志</h3>
          <p className="text-xs text-muted-foreground">生图 / 生视频 / 语音合成每次请求的参数、响应与错误(最近 300 条)</p>
        </div>
        <button type="button" className="rounded-md border border-border px-3 py-1.5 text-sm hover:bg-accent" onClick={() => void load()}>
          刷新
        </button>
      </div>
      <table className="w-full border-collapse text-left text-sm">
        <thead>
          <tr className="border-b border-border text-muted-foreground">
            {COLUMNS.map((column) => (
              <th key={column} scope="col" className="px-2 py-2 font-medium">{column}</th>
            ))}
          </tr>
        </thead>
        <tbody>
          {shown.map((row, index) => {
            const at = page * CALL_LOG_PAGE_SIZE + index;
            return (
              <Fragment key={at}>
                <tr data-testid="call-log-row" className="cursor-pointer border-b border-border hover:bg-accent/40" onClick={() => setOpen(open === at ? null : at)}>
                  <td className="px-2 py-2 whitespace-nowrap">{row.time}</td>
                  <td className="px-2 py-2">{row.model}</td>
                  <td className="px-2 py-2">
                    {row.statusTone === 'none' ? '-' : <span className={`rounded px-1.5 py-0.5 text-xs ${TONE_CLASS[row.statusTone]}`}>{row.statusText}</span>}
                  </td>
                  <td className="px-2 py-2">{row.duration}</td>
                  <td className="px-2 py-2 font-mono text-xs" title={row.endpointFull}>{row.endpoint}</td>
                  <td className={`px-2 py-2 ${row.error ? 'text-red-600 dark:text-red-400' : ''}`}>{row.errorSummary}</td>
                </tr>
                {open === at && (
                  <tr className="border-b border-border">
                    <td colSpan={COLUMNS.length} className="px-2 py-3"><Expanded row={row} /></td>
                  </tr>
                )}
              </Fragment>
            );
          })}
        </tbody>
      </table>
      {pages > 1 && (
        <div className="flex items-center justify-end gap-2 text-sm">
          <button type="button" aria-label="上一页" disabled={page === 0} className="rounded border border-border px-2 py-1 disabled:opacity-40" onClick={() => setPage(page - 1)}>‹</button>
          <span data-testid="call-log-page">{page + 1} / {pages}</span>
          <button type="button" aria-label="下一页" disabled={page + 1 >= pages} className="rounded border border-border px-2 py-1 disabled:opacity-40" onClick={() => setPage(page + 1)}>›</button>
        </div>
      )}
    </section>
  );
}
