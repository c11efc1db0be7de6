// "生成记录" of a workbench: reopen, select, delete.
import type { ReactNode } from 'react';
import { dialogs } from '../../shell/state/dialogs';
import { smallButtonClass } from '../pages/PageDialog';
import type { RecordHeading } from './recordText';

interface RecordsPanelProps<R extends RecordHeading> {
  testId: string;
  records: R[];
  selected: string[];
  onSelect(ids: string[]): void;
  onNew(): void;
  onDelete(ids: string[]): Promise<void>;
  onReopen(record: R): void;
  /** The item's facts below its title. */
  facts(record: R): ReactNode;
}

async function removeSelected(ids: string[], remove: (ids: string[]) => Promise<void>) {
  const confirmed = await dialogs.confirm('删除生成记录', { message: `确定删除选中的 ${ids.length} 条生成记录吗？`, confirmLabel: '删除', cancelLabel: '取消', danger: true });
  if (confirmed) await remove(ids);
}

export function RecordsPanel<R extends RecordHeading>({ testId, records, selected, onSelect, onNew, onDelete, onReopen, facts }: RecordsPanelProps<R>) {
  const all = records.length > 0 && selected.length === records.length;
  return (
    <aside data-testid={testId} className="flex w-full flex-col gap-2 lg:w-80">
      <div className="flex items-center gap-2">
        <h2 className="font-semibold">生成记录</h2>
        <span className="text-xs text-muted-foreground">{records.length}</span>
        <div className="ml-auto flex gap-1">
          <button type="button" className={smallButtonClass} onClick={onNew}>
            新建
          </button>
          <button type="button" className={smallButtonClass} disabled={!records.length} onClick={() => onSelect(all ? [] : records.map((r) => r.id))}>
            {all ? '取消' : '全选'}
          </button>
          <button type="button" className={smallButtonClass} disabled={!selected.length} onClick={() => void removeSelected(selected, onDelete)}>
            删除
          </button>
        </div>
      </div>
      {records.length === 0 ? (
        <p className="py-6 text-center text-xs text-muted-foreground">暂无生成记录</p>
      ) : (
        <ul className="flex flex-col gap-2">
          {records.map((record) => (
            <li key={record.id} data-testid={`${testId}-item`} className="flex gap-2 rounded-md border border-border p-2 text-xs">
              <input
                type="checkbox"
                aria-label={`选择 ${record.title}`}
                checked={selected.includes(record.id)}
                onChange={(event) => onSelect(event.target.checked ? [...selected, record.id] : selected.filter((id) => id !== record.id))}
              />
              <button type="button" className="flex min-w-0 flex-1 flex-col gap-1 text-left" onClick={() => onReopen(record)}>
                <span className="truncate text-sm font-medium">{record.title}</span>
                {facts(record)}
              </button>
            </li>
          ))}
        </ul>
      )}
    </aside>
  );
}
