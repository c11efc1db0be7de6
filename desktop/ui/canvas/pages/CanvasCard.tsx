// One canvas in the library: select, open, rename inline, save as template, export, delete.
import { useState } from 'react';
import { useCanvasStore } from '../documents/canvasStore';
import { exportCanvases } from '../documents/archiveActions';
import type { CanvasRecord } from '../documents/types';
import { confirmDelete, saveAsTemplate } from './libraryActions';
import { graphSummary, updatedText } from './library';
import { smallButtonClass } from './PageDialog';

interface Props {
  record: CanvasRecord;
  selected: boolean;
  renaming: boolean;
  disabled: boolean;
  onSelect(selected: boolean): void;
  onOpen(): void;
  onRenaming(renaming: boolean): void;
}

function RenameField({ record, onDone }: { record: CanvasRecord; onDone(): void }) {
  const [draft, setDraft] = useState(record.title);
  const save = () => {
    useCanvasStore.getState().renameProject(record.id, draft);
    onDone();
  };
  return (
    <div className="flex items-center gap-1">
      <input
        autoFocus
        data-testid="canvas-rename-input"
        className="min-w-0 flex-1 rounded border border-input bg-background px-2 py-0.5 text-sm"
        value={draft}
        onChange={(event) => setDraft(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter' && !event.nativeEvent.isComposing) save();
          if (event.key === 'Escape') onDone();
        }}
      />
      <button type="button" aria-label="保存" className={smallButtonClass} onClick={save}>
        ✓
      </button>
      <button type="button" aria-label="取消重命名" title="取消重命名" className={smallButtonClass} onClick={onDone}>
        ✕
      </button>
    </div>
  );
}

export function CanvasCard({ record, selected, renaming, disabled, onSelect, onOpen, onRenaming }: Props) {
  const title = record.title || '未命名画布';
  return (
    <article data-testid="canvas-card" data-canvas-id={record.id} className={`flex h-full flex-col gap-2 rounded-lg border bg-card p-3 text-card-foreground ${selected ? 'border-primary' : 'border-border'}`}>
      <div className="flex items-center gap-2">
        <input type="checkbox" aria-label={`选择 ${title}`} checked={selected} onChange={(event) => onSelect(event.target.checked)} />
        {renaming ? (
          <div className="min-w-0 flex-1">
            <RenameField record={record} onDone={() => onRenaming(false)} />
          </div>
        ) : (
          <button type="button" data-testid="canvas-card-open" className="min-w-0 flex-1 truncate text-left font-medium hover:underline" onClick={onOpen}>
            {title}
          </button>
        )}
      </div>
      <p className="text-xs text-muted-foreground">{graphSummary(record)}</p>
      <p className="text-xs text-muted-foreground">{updatedText(record.updatedAt)}</p>
      <div className="mt-auto flex flex-wrap gap-1">
        <button type="button" className={smallButtonClass} disabled={disabled} onClick={() => saveAsTemplate(record.id)}>
          保存为模板
        </button>
        <button type="button" className={smallButtonClass} onClick={() => void exportCanvases([record.id])}>
          导出
        </button>
        <button type="button" className={smallButtonClass} disabled={disabled} onClick={() => onRenaming(true)}>
          重命名
        </button>
        <button type="button" className={smallButtonClass} disabled={disabled} onClick={() => void confirmDelete([record.id])}>
          删除
        </button>
      </div>
    </article>
  );
}
