import { X } from 'lucide-react';
import { IconButton } from '../common/ui';
import { barPercent, cardTexts, type UploadProgressRecord } from './uploadProgress';

export function UploadCard({ record, onClose }: { record: UploadProgressRecord; onClose(): void }) {
  if (!record.active) return null;
  const texts = cardTexts(record);
  const finished = record.finishedAt !== null;
  return (
    <div data-testid="upload-card" className="fixed bottom-4 right-4 z-40 w-[340px] rounded-lg border border-border bg-popover p-3 text-popover-foreground shadow-xl">
      <div className="flex items-center">
        <span className="mr-auto text-sm font-semibold">{texts.title}</span>
        {finished && (
          <IconButton aria-label="关闭" onClick={onClose}>
            <X size={14} />
          </IconButton>
        )}
      </div>
      <p className="truncate text-xs text-muted-foreground" data-testid="upload-line">{texts.line}</p>
      <div className="mt-2 h-1.5 overflow-hidden rounded-full bg-muted">
        <div className={`h-full ${record.failed ? 'bg-destructive' : 'bg-primary'}`} style={{ width: `${barPercent(record)}%` }} />
      </div>
      <div className="mt-1 flex text-xs text-muted-foreground">
        <span className="mr-auto">{texts.count}</span>
        <span>{texts.percent}</span>
      </div>
      {record.lastError && <p className="mt-1 truncate text-xs text-destructive">{record.lastError}</p>}
    </div>
  );
}
