// The file table of a library folder: parse state, search switch and a menu per file. Rows are
// virtualised, since a library can hold thousands of files.
import { useVirtualizer } from '@tanstack/react-virtual';
import { Check, FileText, Loader2, MoreHorizontal, Play } from 'lucide-react';
import { useRef } from 'react';
import type { KnowledgeFile } from '../common/records';
import { IconButton, localDateTime } from '../common/ui';
import { parseStateOf, searchSwitchOf, TYPES_MESSAGE } from './parseState';

const ROW_HEIGHT = 44;
const COLUMNS = 'grid-cols-[minmax(0,1fr)_6rem_5rem_5rem] lg:grid-cols-[minmax(0,1fr)_11rem_5rem_6rem_5rem_5rem]';

interface Props {
  files: KnowledgeFile[];
  parsingId: string | null;
  onOpen(file: KnowledgeFile): void;
  onParse(file: KnowledgeFile): void;
  onSearchSwitch(file: KnowledgeFile, enabled: boolean): void;
  onMenu(file: KnowledgeFile, button: HTMLElement): void;
}

function ParseCell({ file, parsingId, onParse }: { file: KnowledgeFile; parsingId: string | null; onParse(file: KnowledgeFile): void }) {
  const state = parseStateOf(file, parsingId === file.id);
  switch (state.kind) {
    case 'unsupported':
      return <span className="text-xs text-muted-foreground" title={`格式不支持；知识库当前${TYPES_MESSAGE}`}>不支持</span>;
    case 'success':
      return <Check size={16} className="text-emerald-500" aria-label={state.label} />;
    case 'disabled':
      return <Check size={16} className="text-muted-foreground" aria-label={state.label} />;
    case 'processing':
      return <Loader2 size={16} className="animate-spin text-primary" aria-label={state.label} />;
    default:
      return (
        <IconButton title="开始解析" aria-label={`${file.name ?? ''} 开始解析`} disabled={parsingId !== null} onClick={() => onParse(file)}>
          <Play size={14} />
        </IconButton>
      );
  }
}

function SearchSwitch({ file, onSwitch }: { file: KnowledgeFile; onSwitch(file: KnowledgeFile, enabled: boolean): void }) {
  const state = searchSwitchOf(file);
  return (
    <span title={state.tooltip}>
      <button
        type="button"
        role="switch"
        aria-checked={state.on}
        aria-label={state.label}
        disabled={!state.usable}
        onClick={() => onSwitch(file, !state.on)}
        className={`relative inline-flex h-5 w-9 items-center rounded-full transition-colors disabled:cursor-not-allowed disabled:opacity-50 ${state.on ? 'bg-primary' : 'bg-muted-foreground/40'}`}
      >
        <span className={`inline-block h-4 w-4 rounded-full bg-white shadow transition-transform ${state.on ? 'translate-x-4' : 'translate-x-0.5'}`} />
      </button>
    </span>
  );
}

export function FileTable({ files, parsingId, onOpen, onParse, onSearchSwitch, onMenu }: Props) {
  const scroller = useRef<HTMLDivElement>(null);
  const rows = useVirtualizer({ count: files.length, getScrollElement: () => scroller.current, estimateSize: () => ROW_HEIGHT, overscan: 8 });
  return (
    <div role="table" aria-label="文件列表" className="flex min-h-0 flex-1 flex-col rounded-md border border-border">
      <div role="row" className={`grid ${COLUMNS} items-center gap-2 border-b border-border px-3 py-2 text-xs text-muted-foreground`}>
        <span role="columnheader">名称</span>
        <span role="columnheader" className="hidden lg:block">上传日期</span>
        <span role="columnheader" className="hidden lg:block">分块数</span>
        <span role="columnheader">解析</span>
        <span role="columnheader">是否检索</span>
        <span role="columnheader">操作</span>
      </div>
      <div ref={scroller} className="min-h-0 flex-1 overflow-y-auto">
        <div style={{ height: rows.getTotalSize(), position: 'relative' }}>
          {rows.getVirtualItems().map((item) => {
            const file = files[item.index];
            return (
              <div
                key={file.id}
                role="row"
                data-file={file.name}
                className={`absolute left-0 right-0 grid ${COLUMNS} items-center gap-2 border-b border-border px-3 text-sm`}
                style={{ top: item.start, height: ROW_HEIGHT }}
              >
                <button type="button" role="cell" className="flex min-w-0 items-center gap-2 text-left hover:text-primary" onClick={() => onOpen(file)}>
                  <FileText size={16} className="shrink-0 text-muted-foreground" />
                  <span className="truncate">{file.name}</span>
                </button>
                <span role="cell" className="hidden truncate text-xs text-muted-foreground lg:block">{localDateTime(file.created_at)}</span>
                <span role="cell" className="hidden text-xs lg:block">{file.chunks ?? 0}</span>
                <span role="cell"><ParseCell file={file} parsingId={parsingId} onParse={onParse} /></span>
                <span role="cell"><SearchSwitch file={file} onSwitch={onSearchSwitch} /></span>
                <span role="cell">
                  <IconButton aria-label={`${file.name ?? ''} 操作`} onClick={(event) => onMenu(file, event.currentTarget)}>
                    <MoreHorizontal size={16} />
                  </IconButton>
                </span>
              </div>
            );
          })}
        </div>
      </div>
    </div>
  );
}
