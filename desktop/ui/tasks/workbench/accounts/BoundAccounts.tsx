import { useQuery } from '@tanstack/react-query';
import { useState } from 'react';
import { changes, queries } from '../../../shell/api';
import { useUiStore } from '../../../shell/state';
import { readConfig, type TaskRecord } from '../../model/record';
import { accountLabel, boundFirst, readConnections, toggled } from './accountsModel';

/** "绑定账号": the platform accounts this task may use; each change is saved at once. */
export function BoundAccounts({ task, compact }: { task: TaskRecord; compact: boolean }) {
  const connections = useQuery(queries.connections());
  const all = readConnections(connections.data);
  const bound = readConfig(task).connectionIds;
  const [open, setOpen] = useState(!compact);
  const save = (ids: string[]) => void changes.updateTask(task.id, { connection_ids: ids }).catch(() => undefined);
  const boundAccounts = all.filter((entry) => bound.includes(entry.id));

  const choices = connections.isLoading ? (
    <div className="text-muted-foreground">账号加载中…</div>
  ) : all.length === 0 ? (
    <button type="button" className="text-primary" onClick={() => useUiStore.getState().setConnectionsOpen(true)}>
      去绑定账号
    </button>
  ) : (
    <div className="space-y-1">
      {(compact ? boundFirst(all, bound) : all).map((entry) => (
        <label key={entry.id} className="flex items-center gap-2">
          <input type="checkbox" checked={bound.includes(entry.id)} onChange={() => save(toggled(bound, entry.id))} />
          {accountLabel(entry)}
        </label>
      ))}
      {bound.length > 0 && (
        <button type="button" className="text-xs text-muted-foreground" onClick={() => save([])}>
          清空
        </button>
      )}
    </div>
  );

  return (
    <section className="rounded-md border border-border p-3 text-sm" data-testid="bound-accounts">
      <div className="flex items-center gap-2">
        <h3 className="font-medium">绑定账号</h3>
        {compact && (
          <>
            <span className="truncate text-xs text-muted-foreground">
              {boundAccounts.length ? `已绑定 ${boundAccounts.length} 个账号 · ${accountLabel(boundAccounts[0])}` : '未绑定账号'}
            </span>
            <button type="button" className="ml-auto text-xs text-primary" onClick={() => setOpen(!open)}>
              {open ? '收起' : '管理'}
            </button>
          </>
        )}
      </div>
      {!compact && (
        <div className="mt-1">
          <div className="text-xs text-muted-foreground">当前绑定</div>
          {boundAccounts.length ? (
            <div className="flex flex-wrap gap-1">
              {boundAccounts.map((entry) => (
                <span key={entry.id} className="rounded-full bg-accent px-2 text-xs">
                  {accountLabel(entry)}
                </span>
              ))}
            </div>
          ) : (
            <div className="text-muted-foreground">当前未绑定账号。任务执行时只会使用这里的账号。</div>
          )}
        </div>
      )}
      {open && <div className="mt-2">{choices}</div>}
    </section>
  );
}
