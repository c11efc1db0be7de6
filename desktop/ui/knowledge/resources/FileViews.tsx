// The files as a grid of cards or as a list; both render only what is in view.
import { useVirtualizer } from '@tanstack/react-virtual';
import { Download, File as FileIcon, FileText, Image, MoreHorizontal, Music, Video } from 'lucide-react';
import { useEffect, useRef, useState, type MouseEvent } from 'react';
import { fileRawUrl } from '../../shell/api';
import type { KnowledgeFile } from '../common/records';
import { dateOnly, fileKind, formatSize, isPdf, vectorBadge, type FileKind } from './fileRules';
import { VideoThumb } from './VideoThumb';

export interface ViewProps {
  files: KnowledgeFile[];
  selected: ReadonlySet<string>;
  showDownload: boolean;
  onToggle(id: string): void;
  onToggleAll(): void;
  onOpen(file: KnowledgeFile): void;
  onDownload(file: KnowledgeFile): void;
  onMenu(file: KnowledgeFile, point: { x: number; y: number }): void;
}

const ICONS: Record<FileKind, typeof FileIcon> = { image: Image, audio: Music, video: Video, doc: FileText };

function KindIcon({ file, size }: { file: KnowledgeFile; size: number }) {
  const Icon = ICONS[fileKind(file)];
  return <Icon size={size} className={isPdf(file) ? 'text-red-500' : 'text-muted-foreground'} />;
}

const DOTS: Record<string, string> = { success: 'bg-emerald-500', processing: 'animate-pulse bg-amber-500', failed: 'bg-red-500' };

function SelectAll({ files, selected, onToggleAll }: Pick<ViewProps, 'files' | 'selected' | 'onToggleAll'>) {
  const box = useRef<HTMLInputElement>(null);
  const count = files.filter((f) => selected.has(f.id)).length;
  useEffect(() => {
    if (box.current) box.current.indeterminate = count > 0 && count < files.length;
  }, [count, files.length]);
  return <input ref={box} type="checkbox" aria-label="全选" checked={files.length > 0 && count === files.length} onChange={onToggleAll} />;
}

const menuAt = (event: MouseEvent) => ({ x: event.clientX, y: event.clientY });

function Preview({ file }: { file: KnowledgeFile }) {
  const [source, setSource] = useState(0);
  const kind = fileKind(file);
  if (kind === 'video') return <VideoThumb file={file} />;
  const sources = kind === 'image' ? [fileRawUrl(file.id), file.oss_url].filter((s): s is string => !!s) : [];
  if (source < sources.length) {
    return <img src={sources[source]} alt="" loading="lazy" className="h-full w-full object-cover" onError={() => setSource((s) => s + 1)} />;
  }
  return <KindIcon file={file} size={36} />;
}

export function FileGrid(props: ViewProps) {
  const { files, selected, showDownload, onToggle, onOpen, onDownload, onMenu } = props;
  const scroller = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState(800);
  useEffect(() => {
    const element = scroller.current;
    if (!element) return;
    const observer = new ResizeObserver(() => setWidth(element.clientWidth));
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  const perRow = Math.max(1, Math.floor((width + 12) / (160 + 12)));
  const rows = useVirtualizer({ count: Math.ceil(files.length / perRow), getScrollElement: () => scroller.current, estimateSize: () => 220, overscan: 3 });
  return (
    <div className="flex min-h-0 flex-1 flex-col">
      <div className="flex items-center gap-2 px-1 pb-2 text-xs text-muted-foreground">
        <SelectAll {...props} />
        {`共 ${files.length} 项`}
      </div>
      <div ref={scroller} className="min-h-0 flex-1 overflow-y-auto" data-testid="file-grid">
        <div style={{ height: rows.getTotalSize(), position: 'relative' }}>
          {rows.getVirtualItems().map((row) => (
            <div key={row.index} className="absolute left-0 right-0 flex gap-3" style={{ top: row.start, height: 208 }}>
              {files.slice(row.index * perRow, row.index * perRow + perRow).map((file) => {
                const isSelected = selected.has(file.id);
                const dot = DOTS[file.vector_status ?? ''];
                return (
                  <div
                    key={file.id}
                    data-file={file.name}
                    className={`group relative flex w-[160px] shrink-0 cursor-pointer flex-col overflow-hidden rounded-lg border bg-card ${isSelected ? 'border-primary' : 'border-border'}`}
                    onClick={() => onOpen(file)}
                    onContextMenu={(event) => {
                      event.preventDefault();
                      onMenu(file, menuAt(event));
                    }}
                  >
                    <div className="flex h-[129px] items-center justify-center bg-muted">
                      <Preview file={file} />
                    </div>
                    <div className="flex flex-col gap-0.5 p-2">
                      <span className="flex items-center gap-1 text-sm">
                        {dot && <span title={`向量化状态:${file.vector_status}`} className={`h-2 w-2 shrink-0 rounded-full ${dot}`} />}
                        <span className="truncate">{file.name}</span>
                      </span>
                      <span className="text-xs text-muted-foreground">{formatSize(file.size)}</span>
                    </div>
                    <input
                      type="checkbox"
                      aria-label={`选择 ${file.name ?? ''}`}
                      className={`absolute left-2 top-2 ${isSelected ? '' : 'invisible group-hover:visible'}`}
                      checked={isSelected}
                      onClick={(event) => event.stopPropagation()}
                      onChange={() => onToggle(file.id)}
                    />
                    <span className={`absolute right-1 top-1 gap-0.5 ${isSelected ? 'flex' : 'hidden group-hover:flex'}`}>
                      {showDownload && (
                        <button type="button" title="下载" aria-label="下载" className="rounded bg-background/80 p-1" onClick={(e) => { e.stopPropagation(); onDownload(file); }}>
                          <Download size={12} />
                        </button>
                      )}
                      <button type="button" title="更多操作" aria-label="更多操作" className="rounded bg-background/80 p-1" onClick={(e) => { e.stopPropagation(); onMenu(file, menuAt(e)); }}>
                        <MoreHorizontal size={12} />
                      </button>
                    </span>
                  </div>
                );
              })}
            </div>
          ))}
        </div>
      </div>
    </div>
  );
}

export function FileList(props: ViewProps) {
  const { files, selected, onToggle, onOpen, onMenu } = props;
  const scroller = useRef<HTMLDivElement>(null);
  const rows = useVirtualizer({ count: files.length, getScrollElement: () => scroller.current, estimateSize: () => 44, overscan: 10 });
  const chosen = files.filter((f) => selected.has(f.id)).length;
  const columns = 'grid grid-cols-[1.5rem_minmax(0,1fr)_7rem_6rem_2rem] items-center gap-2 px-2';
  return (
    <div className="flex min-h-0 flex-1 flex-col rounded-md border border-border">
      <div className={`${columns} border-b border-border py-2 text-xs text-muted-foreground`}>
        <SelectAll {...props} />
        {chosen ? <span className="col-span-4">{`已选 ${chosen} 项`}</span> : (<><span>文件</span><span>创建时间</span><span>大小</span><span /></>)}
      </div>
      <div ref={scroller} className="min-h-0 flex-1 overflow-y-auto" data-testid="file-list">
        <div style={{ height: rows.getTotalSize(), position: 'relative' }}>
          {rows.getVirtualItems().map((row) => {
            const file = files[row.index];
            const badge = vectorBadge(file);
            return (
              <div
                key={file.id}
                data-file={file.name}
                className={`group absolute left-0 right-0 ${columns} cursor-pointer border-b border-border text-sm hover:bg-accent/50`}
                style={{ top: row.start, height: 44 }}
                onClick={() => onOpen(file)}
                onContextMenu={(event) => {
                  event.preventDefault();
                  onMenu(file, menuAt(event));
                }}
              >
                <input type="checkbox" aria-label={`选择 ${file.name ?? ''}`} checked={selected.has(file.id)} onClick={(e) => e.stopPropagation()} onChange={() => onToggle(file.id)} />
                <span className="flex min-w-0 items-center gap-2">
                  <KindIcon file={file} size={16} />
                  <span className="truncate">{file.name}</span>
                  <span title={badge.tooltip} className="shrink-0 rounded bg-muted px-1.5 py-0.5 text-xs text-muted-foreground">{badge.text}</span>
                </span>
                <span className="text-xs text-muted-foreground">{dateOnly(file.created_at)}</span>
                <span className="text-xs text-muted-foreground">{formatSize(file.size)}</span>
                <button type="button" title="更多操作" aria-label="更多操作" className="invisible rounded p-1 group-hover:visible" onClick={(e) => { e.stopPropagation(); onMenu(file, menuAt(e)); }}>
                  <MoreHorizontal size={14} />
                </button>
              </div>
            );
          })}
        </div>
      </div>
    </div>
  );
}
