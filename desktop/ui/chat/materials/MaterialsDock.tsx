// "本次文件": a button over the thread and a side panel listing the conversation's materials.
import { FileText, FolderOpen, Image as ImageIcon, Loader2, X } from 'lucide-react';
import { useMemo, useState } from 'react';
import { FilePreviewDialog, type PreviewFile } from '../../shared/preview';
import { exportDeviceFile } from '../../shared/files/exportDownload';
import { posterUrl, thumbUrl } from '../../shell/api';
import type { ChatMessage } from '../engine/types';
import { analysisSteps, durationText, materialActions, requestMessage, statusLine } from './actions';
import { buildMaterials, STATUS_TONES, type Material } from './builder';
import { useFileRecords, type FileRecord } from './useFileRecords';

const TONE_CLASSES = {
  neutral: 'bg-zinc-100 text-zinc-700 dark:bg-zinc-800 dark:text-zinc-300',
  blue: 'bg-sky-100 text-sky-800 dark:bg-sky-900/60 dark:text-sky-200',
  green: 'bg-emerald-100 text-emerald-800 dark:bg-emerald-900/60 dark:text-emerald-200',
  violet: 'bg-violet-100 text-violet-800 dark:bg-violet-900/60 dark:text-violet-200',
  amber: 'bg-amber-100 text-amber-800 dark:bg-amber-900/60 dark:text-amber-200',
} as const;

const BUSY = new Set(['downloading', 'analyzing', 'remaking']);

export interface MaterialsDockProps {
  messages: readonly ChatMessage[];
  running: boolean;
  send: (text: string, display: string) => void;
}

function Thumb({ material, record }: { material: Material; record: FileRecord | null | undefined }) {
  const isImage = material.image || record?.mime.startsWith('image/');
  if (material.fileId && (material.video || record?.mime.startsWith('video/')))
    return (
      <div className="relative h-[72px] w-[54px] shrink-0 overflow-hidden rounded bg-zinc-800">
        <img src={posterUrl(material.fileId)} alt="" className="h-full w-full object-cover" />
        {material.seconds !== null && <span className="absolute bottom-0.5 right-0.5 rounded bg-black/60 px-1 text-[10px] text-white">{durationText(material.seconds)}</span>}
      </div>
    );
  if (material.fileId && isImage) return <img src={thumbUrl(material.fileId)} alt="" className="h-[54px] w-[54px] shrink-0 rounded object-cover" />;
  const Icon = isImage ? ImageIcon : FileText;
  return <Icon size={28} className="shrink-0 text-muted-foreground" aria-hidden />;
}

function Card({ material, record, running, send, onPreview }: { material: Material; record: FileRecord | null | undefined; running: boolean; send: MaterialsDockProps['send']; onPreview: () => void }) {
  const title = material.title || record?.name || material.fileId || '';
  const named = { ...material, title };
  const steps = material.status === 'analyzing' ? analysisSteps(material) : [];
  return (
    <li className="flex gap-2 rounded-md border border-border p-2" data-testid="material" data-status={material.status}>
      <button type="button" onClick={onPreview} disabled={!material.fileId} className="shrink-0">
        <Thumb material={material} record={record} />
      </button>
      <div className="min-w-0 flex-1 space-y-1 text-xs">
        <button type="button" onClick={onPreview} disabled={!material.fileId} className="block max-w-full truncate text-left text-sm font-medium">
          {title}
        </button>
        <div className="text-muted-foreground">{material.origin}</div>
        {material.status !== 'file' && <span className={`inline-block rounded px-1.5 ${TONE_CLASSES[STATUS_TONES[material.status]]}`}>{statusLine(named)}</span>}
        {material.percent !== null && (
          <div role="progressbar" aria-label="处理进度" aria-valuenow={material.percent} aria-valuemin={0} aria-valuemax={100} className="h-1 rounded bg-muted">
            <div className="h-1 rounded bg-sky-500" style={{ width: `${material.percent}%` }} />
          </div>
        )}
        {steps.length > 0 && (
          <div className="text-muted-foreground">
            {steps.map((step) => `${step.done ? '✓' : ''}${step.name}${step.percent !== null ? ` ${step.percent}%` : ''}`).join(' · ')}
          </div>
        )}
        {(material.status === 'limited' || material.status === 'failed') && material.message && (
          <div className="text-amber-700 dark:text-amber-300">{material.status === 'failed' ? `${material.message} 没拆成不扣次数` : material.message}</div>
        )}
        <div className="flex flex-wrap gap-1">
          {materialActions(named).map((action) => (
            <button
              key={action.label}
              type="button"
              disabled={running}
              className="rounded border border-border px-2 py-0.5 disabled:opacity-50"
              onClick={() =>
                action.request === null
                  ? void exportDeviceFile({ id: material.fileId!, name: title })
                  : send(requestMessage(action.request, material.fileId!), action.request)
              }
            >
              {action.label}
            </button>
          ))}
        </div>
      </div>
    </li>
  );
}

export function MaterialsDock({ messages, running, send }: MaterialsDockProps) {
  const [open, setOpen] = useState(false);
  const [previewing, setPreviewing] = useState<PreviewFile | null>(null);
  const built = useMemo(() => buildMaterials(messages), [messages]);
  const records = useFileRecords(built.flatMap((material) => (material.fileId ? [material.fileId] : [])));
  // a plain file whose record cannot be read is left out
  const materials = built.filter((material) => !(material.status === 'file' && material.fileId && records.get(material.fileId) === null));
  if (materials.length === 0) return null;
  const busy = materials.some((material) => BUSY.has(material.status));
  return (
    <>
      <button
        type="button"
        title="本次文件"
        aria-label={`本次文件,共 ${materials.length} 条`}
        onClick={() => setOpen(!open)}
        className="absolute right-3 top-2 z-10 flex items-center gap-1 rounded-full border border-border bg-background px-2 py-1 text-xs shadow-sm"
      >
        {busy ? <Loader2 size={14} className="animate-spin" /> : <FolderOpen size={14} />}
        {materials.length}
      </button>
      {open && (
        <aside className="absolute inset-y-0 right-0 z-20 flex w-[32%] min-w-[320px] max-w-[420px] flex-col border-l border-border bg-background" data-testid="materials-panel">
          <div className="flex items-center justify-between border-b border-border p-2 text-sm font-medium">
            <span>{`本次文件 · ${materials.length}`}</span>
            <button type="button" aria-label="关闭本次文件" title="关闭本次文件" onClick={() => setOpen(false)}>
              <X size={16} />
            </button>
          </div>
          <p className="px-2 pt-2 text-xs text-muted-foreground">拆解和照着拍只支持 3 分钟以内的视频</p>
          <ul className="min-h-0 flex-1 space-y-2 overflow-auto p-2">
            {materials.map((material) => {
              const record = material.fileId ? records.get(material.fileId) : undefined;
              return (
                <Card
                  key={material.key}
                  material={material}
                  record={record}
                  running={running}
                  send={send}
                  onPreview={() => material.fileId && setPreviewing({ fileId: material.fileId, name: material.title || record?.name || material.fileId, mime: record?.mime })}
                />
              );
            })}
          </ul>
        </aside>
      )}
      <FilePreviewDialog file={previewing} open={previewing !== null} onClose={() => setPreviewing(null)} />
    </>
  );
}
