// The library page's left column: the selected folder, the file list entry and the folder tree,
// then the library's other pages.
import { ChevronDown, ChevronRight, FolderPlus } from 'lucide-react';
import { useState } from 'react';
import type { KnowledgeFolder } from '../common/records';
import { IconButton } from '../common/ui';
import { MAX_FOLDER_DEPTH, childrenOf, depthOf } from './folders';
import type { LibraryData } from './useLibraryData';

export type LibraryView = 'files' | 'test' | 'settings';

interface Props {
  data: LibraryData;
  view: LibraryView;
  onView(view: LibraryView): void;
  onNewSubfolder(parent: KnowledgeFolder): void;
}

const entry = (active: boolean) =>
  `flex w-full items-center rounded-md px-2 py-1.5 text-left text-sm ${active ? 'bg-accent font-medium' : 'hover:bg-accent/60'}`;

function FolderTree({ data, parentId, expanded, toggle, view, onView }: {
  data: LibraryData; parentId: string; expanded: Set<string>; toggle(id: string): void; view: LibraryView; onView(view: LibraryView): void;
}) {
  const children = childrenOf(data.folders, parentId);
  if (!children.length) return null;
  return (
    <ul className="ml-3 border-l border-border pl-1">
      {children.map((folder) => {
        const open = expanded.has(folder.id);
        const hasChildren = childrenOf(data.folders, folder.id).length > 0;
        return (
          <li key={folder.id}>
            <div className="flex items-center">
              <IconButton
                className="h-6 w-6"
                aria-label={open ? '收起文件夹' : '展开文件夹'}
                title={open ? '收起文件夹' : '展开文件夹'}
                disabled={!hasChildren}
                onClick={() => toggle(folder.id)}
              >
                {open ? <ChevronDown size={14} /> : <ChevronRight size={14} />}
              </IconButton>
              <button
                type="button"
                data-folder={folder.name}
                className={entry(view === 'files' && data.selected?.id === folder.id)}
                onClick={() => {
                  data.select(folder);
                  onView('files');
                }}
              >
                <span className="truncate">{folder.name}</span>
              </button>
            </div>
            {open && <FolderTree data={data} parentId={folder.id} expanded={expanded} toggle={toggle} view={view} onView={onView} />}
          </li>
        );
      })}
    </ul>
  );
}

export function FolderColumn({ data, view, onView, onNewSubfolder }: Props) {
  const [expanded, setExpanded] = useState<Set<string>>(new Set());
  const toggle = (id: string) =>
    setExpanded((current) => {
      const next = new Set(current);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });
  const selected = data.selected;
  const canAddSub = view === 'files' && !!selected && depthOf(data.folders, selected) < MAX_FOLDER_DEPTH;
  return (
    <aside className="flex w-60 shrink-0 flex-col gap-3 border-r border-border p-4" data-testid="knowledge-column">
      <div className="flex items-center gap-2">
        <span className="flex h-9 w-9 items-center justify-center rounded-md bg-primary text-primary-foreground">
          {selected?.name?.[0] ?? '知'}
        </span>
        <div className="min-w-0">
          <div className="truncate text-sm font-medium">{selected?.name || '知识库'}</div>
          <div className="text-xs text-muted-foreground">{`${data.folders.length} 个文件夹`}</div>
        </div>
      </div>
      <nav className="flex flex-col gap-1">
        <div className="flex items-center">
          <button
            type="button"
            className={entry(view === 'files' && selected?.id === data.root?.id)}
            onClick={() => {
              data.select(data.root);
              onView('files');
            }}
          >
            文件列表
          </button>
          <IconButton title="新建子文件夹" aria-label="新建子文件夹" disabled={!canAddSub} onClick={() => selected && onNewSubfolder(selected)}>
            <FolderPlus size={14} />
          </IconButton>
        </div>
        {data.root && <FolderTree data={data} parentId={data.root.id} expanded={expanded} toggle={toggle} view={view} onView={onView} />}
        <button type="button" className={entry(view === 'test')} onClick={() => onView('test')}>
          检索测试
        </button>
        <button type="button" className={entry(view === 'settings')} onClick={() => onView('settings')}>
          配置
        </button>
        <button type="button" className={entry(false)}>
          日志
        </button>
      </nav>
    </aside>
  );
}
