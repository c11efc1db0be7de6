// The file and library workspaces: toolbar, the listed files as grid or list, selection, the
// context menu, uploads (chosen files, folders, drops, web addresses) and file libraries.
import { useQuery, useQueryClient } from '@tanstack/react-query';
import { FilePlus, FolderUp, LayoutGrid, List, Plus, RefreshCw, Upload, X } from 'lucide-react';
import { DropdownMenu } from 'radix-ui';
import { useCallback, useRef, useState } from 'react';
import { api, queries } from '../../shell/api';
import { dialogs, useUiStore } from '../../shell/state';
import { downloadDeviceFile } from '../../shared/files/deviceFile';
import { ResourceViewer } from '../../shared/viewer';
import { failureMessage } from '../common/failure';
import { readList, type KnowledgeFile, type KnowledgeLibrary } from '../common/records';
import { Button, EmptyState, IconButton } from '../common/ui';
import { FileContextMenu, type MenuAction } from './FileContextMenu';
import { FileGrid, FileList } from './FileViews';
import { KIND_FILTERS, isWebAddress, listedFiles, menuTargets, type KindFilter, type SortKey } from './fileRules';
import { LibraryColumn } from './LibraryColumn';
import { NewLibraryDialog } from './NewLibraryDialog';
import { UploadCard } from './UploadCard';
import { useUploadRun } from './useUploadRun';

export type FilesLocation = { kind: 'files'; filter: KindFilter } | { kind: 'libraries'; libId: string | null };

interface Props {
  location: FilesLocation;
  onLocation(location: FilesLocation): void;
}

const SORTS: [SortKey, string][] = [
  ['name', '按名称'],
  ['time', '按上传时间'],
  ['size', '按文件大小'],
];

const menuItem = 'cursor-pointer rounded px-3 py-1.5 text-sm outline-none data-[highlighted]:bg-accent';

export function FilesWorkspace({ location, onLocation }: Props) {
  const client = useQueryClient();
  const setTab = useUiStore((s) => s.setTab);
  const libId = location.kind === 'libraries' ? location.libId : null;
  const librariesQuery = useQuery(queries.kbs());
  const libraries = readList<KnowledgeLibrary>(librariesQuery.data, 'knowledge_bases', 'items');
  const filesQuery = useQuery({ ...queries.files(libId), enabled: location.kind === 'files' || !!libId });
  const all = location.kind === 'libraries' && !libId ? [] : readList<KnowledgeFile>(filesQuery.data, 'files', 'items');
  const [search, setSearch] = useState('');
  const [sort, setSort] = useState<SortKey>('time');
  const [view, setView] = useState<'grid' | 'list'>('grid');
  const [selected, setSelected] = useState<Set<string>>(new Set());
  const [menu, setMenu] = useState<{ point: { x: number; y: number }; targets: KnowledgeFile[] } | null>(null);
  const [dragging, setDragging] = useState(false);
  const [creatingLibrary, setCreatingLibrary] = useState(false);
  const [viewing, setViewing] = useState<KnowledgeFile | null>(null);
  const fileInput = useRef<HTMLInputElement>(null);
  const folderInput = useRef<HTMLInputElement>(null);
  const uploads = useUploadRun(libId);
  const locationKey = JSON.stringify(location);
  const [seenLocation, setSeenLocation] = useState(locationKey);
  if (seenLocation !== locationKey) {
    setSeenLocation(locationKey);
    setSelected(new Set());
  }

  const files = listedFiles(all, location.kind === 'files' ? location.filter : 'all', search, sort);
  const refreshFiles = useCallback(() => client.invalidateQueries({ queryKey: ['files'] }), [client]);
  const refreshLibraries = () => client.invalidateQueries({ queryKey: queries.kbs().queryKey });

  const toggle = (id: string) =>
    setSelected((current) => {
      const next = new Set(current);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });
  const toggleAll = () => setSelected(files.every((f) => selected.has(f.id)) ? new Set() : new Set(files.map((f) => f.id)));

  async function everyFile(ids: string[], call: (id: string) => Promise<unknown>) {
    await Promise.allSettled(ids.map(call));
    await refreshFiles();
  }

  async function runMenu(action: MenuAction, targets: KnowledgeFile[]) {
    const ids = targets.map((f) => f.id);
    try {
      if (action.kind === 'move') {
        await api.attachFilesToKnowledgeBase(action.libId, ids);
        await Promise.all([refreshFiles(), refreshLibraries()]);
      } else if (action.kind === 'chunk') await everyFile(ids, (id) => api.chunkFile(id));
      else if (action.kind === 'download') downloadDeviceFile(targets[0]);
      else if (action.kind === 'rename') {
        const name = (await dialogs.prompt('重命名文件', targets[0].name ?? '', { placeholder: '文件名称', confirmLabel: '重命名' }))?.trim();
        if (!name || name === targets[0].name) return;
        await api.renameFile(targets[0].id, name);
        await refreshFiles();
      } else if (await dialogs.confirm(`删除 ${ids.length} 个文件？`, { danger: true, confirmLabel: '删除' })) {
        await everyFile(ids, (id) => api.deleteFile(id));
        setSelected((current) => new Set([...current].filter((id) => !ids.includes(id))));
        setViewing((current) => (current && ids.includes(current.id) ? null : current));
      }
    } catch {
      // the next refresh shows the device's state
      await refreshFiles();
    }
  }

  async function addByAddress() {
    const address = (await dialogs.prompt('添加文件链接', '', { placeholder: 'https://…' }))?.trim();
    if (!address) return;
    if (!isWebAddress(address)) {
      await dialogs.alert('添加文件链接', '仅支持 http 或 https 地址。');
      return;
    }
    await uploads.uploadFromAddress(address);
  }

  async function newDocument() {
    try {
      await api.createPage({ title: '未命名文稿', content: '' });
      await client.invalidateQueries({ queryKey: queries.pages().queryKey });
      setTab('pages');
    } catch (error) {
      await dialogs.alert('创建失败', failureMessage(error, '请稍后重试'));
    }
  }

  async function createLibrary(name: string, description: string) {
    setCreatingLibrary(false);
    try {
      const created = (await api.createKnowledgeBase(description ? { name, description } : { name })) as KnowledgeLibrary;
      await refreshLibraries();
      if (created?.id) onLocation({ kind: 'libraries', libId: created.id });
    } catch (error) {
      await dialogs.alert('新建资料库失败', failureMessage(error, '请稍后重试'));
    }
  }

  async function renameLibrary(lib: KnowledgeLibrary) {
    const name = (await dialogs.prompt('重命名资料库', lib.name ?? '', { placeholder: '资料库名称' }))?.trim();
    if (!name) return;
    await api.updateKnowledgeBase(lib.id, { name }).catch(() => undefined);
    await refreshLibraries();
  }

  async function deleteLibrary(lib: KnowledgeLibrary) {
    const ok = await dialogs.confirm(`删除资料库「${lib.name || '未命名'}」？`, { message: '库内文件将解除归属（文件本身不删除）。', danger: true, confirmLabel: '删除' });
    if (!ok) return;
    try {
      await api.deleteKnowledgeBase(lib.id);
      if (lib.id === libId) onLocation({ kind: 'files', filter: 'all' });
      await Promise.all([refreshLibraries(), refreshFiles()]);
    } catch {
      await refreshLibraries();
    }
  }

  const chosen = (list: FileList | null) => [...(list ?? [])];
  const viewProps = {
    files,
    selected,
    showDownload: location.kind === 'files',
    onToggle: toggle,
    onToggleAll: toggleAll,
    onOpen: setViewing,
    onDownload: downloadDeviceFile,
    onMenu: (file: KnowledgeFile, point: { x: number; y: number }) =>
      setMenu({ point, targets: menuTargets(file.id, selected).map((id) => files.find((f) => f.id === id)).filter((f): f is KnowledgeFile => !!f) }),
  };

  function body() {
    if (location.kind === 'libraries' && !libraries.length) {
      return librariesQuery.isPending ? <p className="p-6 text-sm text-muted-foreground">加载中…</p> : <EmptyState picture title="还没有资料库，请点击“新建资料库”创建" />;
    }
    if (filesQuery.isPending && (location.kind === 'files' || libId)) return <p className="p-6 text-sm text-muted-foreground">加载中…</p>;
    if (!files.length) {
      if (search.trim() && all.length) return <EmptyState title="没有匹配的文件" />;
      if (location.kind === 'libraries') return <EmptyState title="当前库中还没有文件" />;
      return (
        <div className="flex flex-col items-center gap-4 py-10" data-testid="files-empty">
          <p className="text-sm font-medium">把文件或文件夹拖拽到这里</p>
          <p className="text-xs text-muted-foreground">或者选择一种开始方式</p>
          <div className="flex gap-3">
            {[
              ['新建库', () => setCreatingLibrary(true), Plus],
              ['上传文件', () => fileInput.current?.click(), Upload],
              ['上传文件夹', () => folderInput.current?.click(), FolderUp],
            ].map(([label, run, Icon]) => {
              const I = Icon as typeof Plus;
              return (
                <button key={label as string} type="button" className="flex w-32 flex-col items-center gap-2 rounded-lg border border-border p-4 text-sm hover:bg-accent" onClick={run as () => void}>
                  <I size={22} className="text-primary" />
                  {label as string}
                </button>
              );
            })}
          </div>
        </div>
      );
    }
    return view === 'grid' ? <FileGrid {...viewProps} /> : <FileList {...viewProps} />;
  }

  if (viewing) {
    const leave = () => setViewing(null);
    return (
      <ResourceViewer
        file={{ ...viewing, name: viewing.name ?? viewing.id }}
        onBack={leave}
        onChunk={() => void runMenu({ kind: 'chunk' }, [viewing])}
        onDelete={() => void runMenu({ kind: 'delete' }, [viewing])}
      />
    );
  }

  return (
    <div className="flex h-full min-h-0" data-testid="files-workspace">
      {location.kind === 'files' ? (
        <nav aria-label="文件类型筛选" className="hidden w-36 shrink-0 flex-col gap-0.5 border-r border-border p-2 lg:flex">
          {KIND_FILTERS.map(([kind, label]) => (
            <button key={kind} type="button" aria-pressed={location.filter === kind} className={`rounded-md px-3 py-1.5 text-left text-sm ${location.filter === kind ? 'bg-accent font-medium' : 'hover:bg-accent/60'}`} onClick={() => onLocation({ kind: 'files', filter: kind })}>
              {label}
            </button>
          ))}
        </nav>
      ) : (
        <LibraryColumn libraries={libraries} openId={libId} onOpen={(id) => onLocation({ kind: 'libraries', libId: id })} onRename={renameLibrary} onDelete={deleteLibrary} />
      )}
      <div
        className="relative flex min-w-0 flex-1 flex-col gap-3 p-4"
        onDragOver={(event) => {
          event.preventDefault();
          setDragging(true);
        }}
        onDragLeave={(event) => event.currentTarget === event.target && setDragging(false)}
        onDrop={(event) => {
          event.preventDefault();
          setDragging(false);
          void uploads.upload([...event.dataTransfer.files], 'drop');
        }}
      >
        <div className="flex flex-wrap items-center gap-2">
          {location.kind === 'files' && (
            <div className="flex gap-1 lg:hidden">
              {KIND_FILTERS.map(([kind, label]) => (
                <button key={kind} type="button" aria-pressed={location.filter === kind} className={`rounded-full px-2.5 py-0.5 text-xs ${location.filter === kind ? 'bg-primary text-primary-foreground' : 'bg-muted'}`} onClick={() => onLocation({ kind: 'files', filter: kind })}>
                  {label}
                </button>
              ))}
            </div>
          )}
          {location.kind === 'libraries' && (
            <>
              <Button onClick={() => setCreatingLibrary(true)}>
                <Plus size={14} />
                新建资料库
              </Button>
              <DropdownMenu.Root>
                <DropdownMenu.Trigger asChild>
                  <Button tone="primary">
                    <Upload size={14} />
                    上传
                  </Button>
                </DropdownMenu.Trigger>
                <DropdownMenu.Portal>
                  <DropdownMenu.Content align="start" className="z-50 min-w-36 rounded-md border border-border bg-popover p-1 text-popover-foreground shadow-lg">
                    <DropdownMenu.Item className={menuItem} onSelect={() => void newDocument()}><FilePlus size={12} className="mr-1 inline" />新建文稿</DropdownMenu.Item>
                    <DropdownMenu.Item className={menuItem} onSelect={() => fileInput.current?.click()}>上传文件</DropdownMenu.Item>
                    <DropdownMenu.Item className={menuItem} onSelect={() => folderInput.current?.click()}>上传文件夹</DropdownMenu.Item>
                    <DropdownMenu.Sub>
                      <DropdownMenu.SubTrigger className={menuItem}>连接...</DropdownMenu.SubTrigger>
                      <DropdownMenu.Portal>
                        <DropdownMenu.SubContent className="z-50 min-w-36 rounded-md border border-border bg-popover p-1 text-popover-foreground shadow-lg">
                          <DropdownMenu.Item className={menuItem} onSelect={() => void addByAddress()}>通过 URL 添加</DropdownMenu.Item>
                        </DropdownMenu.SubContent>
                      </DropdownMenu.Portal>
                    </DropdownMenu.Sub>
                  </DropdownMenu.Content>
                </DropdownMenu.Portal>
              </DropdownMenu.Root>
            </>
          )}
          <div className="relative ml-auto">
            <input className="w-48 rounded-md border border-input bg-background px-3 py-1.5 pr-7 text-sm outline-none focus:ring-2 focus:ring-ring" placeholder="搜索" aria-label="搜索" value={search} onChange={(e) => setSearch(e.target.value)} />
            {search && (
              <IconButton className="absolute right-0 top-0 h-full" aria-label="清除" onClick={() => setSearch('')}>
                <X size={12} />
              </IconButton>
            )}
          </div>
          <IconButton title="刷新" aria-label="刷新" onClick={() => void refreshFiles()}>
            <RefreshCw size={14} />
          </IconButton>
          <select aria-label="排序" className="rounded-md border border-input bg-background px-2 py-1.5 text-sm" value={sort} onChange={(e) => setSort(e.target.value as SortKey)}>
            {SORTS.map(([key, label]) => (
              <option key={key} value={key}>{label}</option>
            ))}
          </select>
          <IconButton title={view === 'grid' ? '列表视图' : '网格视图'} aria-label={view === 'grid' ? '列表视图' : '网格视图'} onClick={() => setView(view === 'grid' ? 'list' : 'grid')}>
            {view === 'grid' ? <List size={14} /> : <LayoutGrid size={14} />}
          </IconButton>
        </div>
        {selected.size > 0 && (
          <div className="flex items-center gap-2 rounded-md bg-accent px-3 py-1.5 text-sm" data-testid="selection-bar">
            <span className="mr-auto">{`已选 ${selected.size} 项`}</span>
            <Button className="px-2 py-0.5 text-xs" onClick={() => void everyFile([...selected], (id) => api.chunkFile(id))}>批量分块</Button>
            <Button
              className="px-2 py-0.5 text-xs"
              tone="danger"
              onClick={async () => {
                await everyFile([...selected], (id) => api.deleteFile(id));
                setSelected(new Set());
              }}
            >
              删除所选
            </Button>
          </div>
        )}
        {body()}
        {dragging && (
          <div className="pointer-events-none absolute inset-2 flex items-center justify-center rounded-lg border-2 border-dashed border-primary bg-primary/10 text-sm font-medium text-primary">
            松开以上传文件
          </div>
        )}
        <input ref={fileInput} type="file" multiple hidden data-testid="files-upload-input" onChange={(e) => { void uploads.upload(chosen(e.target.files), 'file'); e.target.value = ''; }} />
        <input ref={folderInput} type="file" multiple hidden {...({ webkitdirectory: '' } as Record<string, string>)} onChange={(e) => { void uploads.upload(chosen(e.target.files), 'folder'); e.target.value = ''; }} />
      </div>
      {menu && <FileContextMenu point={menu.point} targets={menu.targets} libraries={libraries} onAction={(action) => void runMenu(action, menu.targets)} onClose={() => setMenu(null)} />}
      {creatingLibrary && <NewLibraryDialog onCreate={createLibrary} onClose={() => setCreatingLibrary(false)} />}
      <UploadCard record={uploads.record} onClose={uploads.close} />
    </div>
  );
}
