// "生成记录" of the image workbench: reopen, select, delete.
import { dialogs } from '../../shell/state/dialogs';
import { smallButtonClass } from '../pages/PageDialog';
import type { ImageRecord } from './imageRecords';
import { clearWorkbench, deleteRecords, reopenRecord, useImageWorkbench } from './imageWorkbenchStore';
import { durationText } from './recordText';

async function removeSelected(ids: string[]) {
  const confirmed = await dialogs.confirm('删除生成记录', { message: `确定删除选中的 ${ids.length} 条生成记录吗？`, confirmLabel: '删除', cancelLabel: '取消', danger: true });
  if (confirmed) await deleteRecords(ids);
}

function RecordItem({ record, selected, onSelect }: { record: ImageRecord; selected: boolean; onSelect(on: boolean): void }) {
  return (
    <li data-testid="image-record" className="flex gap-2 rounded-md border border-border p-2 text-xs">
      <input type="checkbox" aria-label={`选择 ${record.title}`} checked={selected} onChange={(event) => onSelect(event.target.checked)} />
      <button type="button" className="flex min-w-0 flex-1 flex-col gap-1 text-left" onClick={() => reopenRecord(record)}>
        <span className="truncate text-sm font-medium">{record.title}</span>
        <span className="flex gap-1">
          {record.thumbnails.map((url, i) => (
            <img key={i} src={url} alt="" className="h-10 w-10 rounded object-cover" />
          ))}
        </span>
        <span className="flex flex-wrap gap-2 text-muted-foreground">
          <span>{`成功 ${record.successCount}`}</span>
          {record.failCount > 0 && <span className="text-destructive">{`失败 ${record.failCount}`}</span>}
          <span>{`${record.imageCount} 张`}</span>
          <span>{durationText(record.durationMs)}</span>
          <span>{record.time}</span>
        </span>
      </button>
    </li>
  );
}

export function ImageRecordsPanel() {
  const records = useImageWorkbench((state) => state.records);
  const selected = useImageWorkbench((state) => state.selected);
  const select = (id: string, on: boolean) => useImageWorkbench.setState({ selected: on ? [...selected, id] : selected.filter((s) => s !== id) });
  const all = records.length > 0 && selected.length === records.length;
  return (
    <aside data-testid="image-records" className="flex w-full flex-col gap-2 lg:w-80">
      <div className="flex items-center gap-2">
        <h2 className="font-semibold">生成记录</h2>
        <span className="text-xs text-muted-foreground">{records.length}</span>
        <div className="ml-auto flex gap-1">
          <button type="button" className={smallButtonClass} onClick={clearWorkbench}>
            新建
          </button>
          <button type="button" className={smallButtonClass} disabled={!records.length} onClick={() => useImageWorkbench.setState({ selected: all ? [] : records.map((r) => r.id) })}>
            {all ? '取消' : '全选'}
          </button>
          <button type="button" className={smallButtonClass} disabled={!selected.length} onClick={() => void removeSelected(selected)}>
            删除
          </button>
        </div>
      </div>
      {records.length === 0 ? (
        <p className="py-6 text-center text-xs text-muted-foreground">暂无生成记录</p>
      ) : (
        <ul className="flex flex-col gap-2">
          {records.map((record) => (
            <RecordItem key={record.id} record={record} selected={selected.includes(record.id)} onSelect={(on) => select(record.id, on)} />
          ))}
        </ul>
      )}
    </aside>
  );
}
