// The documents screen: the page list, the open page with automatic saving, versions, copy, link,
// export, rename and delete.
import { useQuery, useQueryClient } from '@tanstack/react-query';
import { Check, FilePlus, History, Loader2, MoreHorizontal, Upload } from 'lucide-react';
import { DropdownMenu } from 'radix-ui';
import { lazy, Suspense, useCallback, useEffect, useRef, useState } from 'react';
import { api, queries } from '../../shell/api';
import { dialogs, notices } from '../../shell/state';
import { downloadGenerated } from '../../shared/files/saveFile';
import { failureMessage } from '../common/failure';
import { readList } from '../common/records';
import { createAutoSaver, type SaveState } from './autosave';
import type { DocEditorHandle } from './editor/DocEditor';
import { exportFileName, exportHtml } from './exportHtml';
import { PageList } from './PageList';
import { time24, type PageRecord, type PageVersion } from './records';
import { VersionsPanel } from './VersionsPanel';

const DocEditor = lazy(() => import('./editor/DocEditor'));

const SAVE_DELAY_MS = 700;

interface OpenPage {
  id: string;
  title: string;
  content: string;
  /** Reopens the editor (fresh content and undo history) when it changes. */
  generation: number;
}

function SaveBadge({ state }: { state: SaveState }) {
  if (state === 'saving') return <span className="flex animate-pulse items-center gap-1 text-xs text-muted-foreground"><Loader2 size={12} className="animate-spin" />正在保存</span>;
  if (state === 'saved') return <span className="flex items-center gap-1 text-xs text-muted-foreground"><Check size={12} className="text-emerald-500" />已保存</span>;
  return <span className="text-xs text-muted-foreground">未保存</span>;
}

const menuItem = 'cursor-pointer rounded px-3 py-1.5 text-sm outline-none data-[highlighted]:bg-accent';

export function DocumentsScreen() {
  const client = useQueryClient();
  const pagesQuery = useQuery(queries.pages());
  const pages = readList<PageRecord>(pagesQuery.data, 'pages', 'items');
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [open, setOpen] = useState<OpenPage | null>(null);
  const [title, setTitle] = useState('');
  const [saveState, setSaveState] = useState<SaveState>('idle');
  const [lastSave, setLastSave] = useState<string | undefined>();
  const [versionsOpen, setVersionsOpen] = useState(false);
  const selectedRef = useRef<string | null>(null);
  const latest = useRef({ title: '', content: '' });
  const editorHandle = useRef<DocEditorHandle | null>(null);
  const refreshPages = useCallback(() => client.invalidateQueries({ queryKey: queries.pages().queryKey }), [client]);

  const saver = useRef(
    createAutoSaver({
      delayMs: SAVE_DELAY_MS,
      send: async ({ pageId, title: t, content }) => {
        await api.updatePage(pageId, { title: t, content });
        void refreshPages();
      },
      onState: (pageId, state) => {
        if (pageId !== selectedRef.current) return;
        setSaveState(state);
        if (state === 'saved') setLastSave(new Date().toISOString());
      },
    }),
  ).current;

  useEffect(() => () => void saver.flush(), [saver]);

  const select = useCallback(
    async (id: string | null) => {
      await saver.flush();
      selectedRef.current = id;
      setSelectedId(id);
      setOpen(null);
      if (!id) return;
      try {
        const page = (await api.getPage(id)) as PageRecord;
        if (selectedRef.current !== id) return;
        latest.current = { title: page.title ?? '', content: page.content ?? '' };
        setTitle(page.title ?? '');
        setOpen((current) => ({ id, title: page.title ?? '', content: page.content ?? '', generation: (current?.generation ?? 0) + 1 }));
        setSaveState('saved');
        setLastSave(page.updated_at);
      } catch (error) {
        notices.error('读取失败', failureMessage(error, '请稍后重试'));
      }
    },
    [saver],
  );

  useEffect(() => {
    if (!selectedId && pages.length) void select(pages[0].id);
  }, [selectedId, pages, select]);

  const changed = (next: { title?: string; content?: string }) => {
    if (!selectedRef.current) return;
    latest.current = { ...latest.current, ...next };
    saver.change({ pageId: selectedRef.current, ...latest.current });
  };

  async function create(titleText = '无标题', content = '<p></p>', success = ['创建成功', '已新建一篇文稿'], failure = '创建失败') {
    try {
      const page = (await api.createPage({ title: titleText, content })) as PageRecord;
      await refreshPages();
      if (page?.id) await select(page.id);
      notices.success(success[0], success[1]);
    } catch (error) {
      notices.error(failure, failureMessage(error, '请稍后重试'));
    }
  }

  async function rename(page: PageRecord) {
    const answer = await dialogs.prompt('重命名文稿', page.title || '无标题', { confirmLabel: '重命名' });
    const next = answer?.trim();
    if (!next || next === (page.title || '无标题')) return;
    if (page.id === selectedRef.current) await saver.flush();
    try {
      await api.updatePage(page.id, { title: next });
      await refreshPages();
      if (page.id === selectedRef.current) {
        latest.current = { ...latest.current, title: next };
        setTitle(next);
        setLastSave(new Date().toISOString());
      }
    } catch (error) {
      notices.error('重命名失败', failureMessage(error, '请稍后重试'));
    }
  }

  async function remove(page: PageRecord) {
    const ok = await dialogs.confirm('删除该文稿？', { danger: true, confirmLabel: '删除' });
    if (!ok) return;
    if (page.id === selectedRef.current) await saver.flush();
    try {
      await api.deletePage(page.id);
      if (page.id === selectedRef.current) {
        selectedRef.current = null;
        setSelectedId(null);
        setOpen(null);
      }
      await refreshPages();
      notices.success('删除成功');
    } catch (error) {
      notices.error('删除失败', failureMessage(error, '请稍后重试'));
    }
  }

  async function copyLink(id: string) {
    try {
      await navigator.clipboard.writeText(`quillmar://page/${id}`);
      notices.success('复制成功', '文稿链接已复制');
    } catch (error) {
      notices.error('复制失败', failureMessage(error, '无法访问剪贴板'));
    }
  }

  async function exportPage() {
    const html = editorHandle.current?.getHTML() ?? open?.content ?? '';
    const name = latest.current.title;
    try {
      await downloadGenerated(exportFileName(name), exportHtml(name, html), 'text/html;charset=utf-8');
      notices.success('导出成功', '文稿已开始下载');
    } catch (error) {
      notices.error('导出失败', failureMessage(error, '请稍后重试'));
    }
  }

  async function restore(version: PageVersion) {
    if (!open) return;
    const id = open.id;
    await saver.flush();
    try {
      const page = (await api.restorePage(id, version.id)) as PageRecord;
      if (selectedRef.current !== id) return;
      latest.current = { title: page.title ?? '', content: page.content ?? '' };
      setTitle(page.title ?? '');
      setOpen((current) => current && { ...current, title: page.title ?? '', content: page.content ?? '', generation: current.generation + 1 });
      setSaveState('saved');
      await client.invalidateQueries({ queryKey: queries.pageVersions(id).queryKey });
    } catch {
      // a failed restore leaves the panel and the page as they were
    }
  }

  const onReady = useCallback((handle: DocEditorHandle | null) => {
    editorHandle.current = handle;
  }, []);

  return (
    <div className="flex h-full min-h-0" data-testid="documents-screen">
      <PageList pages={pages} selectedId={selectedId} onCreate={() => void create()} onSelect={(id) => void select(id)} onRename={rename} onDelete={remove} />
      {!selectedId ? (
        <div className="flex flex-1 items-center justify-center gap-4 p-6">
          <button type="button" className="flex w-48 flex-col items-center gap-2 rounded-lg border border-border p-6 hover:bg-accent" onClick={() => void create()}>
            <FilePlus size={28} className="text-primary" />
            <span className="text-sm font-medium">创建新文稿</span>
          </button>
          <label className="flex w-48 cursor-pointer flex-col items-center gap-2 rounded-lg border border-border p-6 hover:bg-accent">
            <Upload size={28} className="text-primary" />
            <span className="text-sm font-medium">上传文件</span>
            <input
              type="file"
              hidden
              onChange={(event) => {
                event.target.value = '';
                void dialogs.alert('提示', '文件上传即将支持');
              }}
            />
          </label>
        </div>
      ) : (
        <div className="flex min-w-0 flex-1">
          <div className="flex min-w-0 flex-1 flex-col">
            <header className="flex items-center gap-2 border-b border-border px-6 py-3">
              <input
                className="min-w-0 flex-1 bg-transparent text-lg font-semibold outline-none"
                aria-label="标题"
                placeholder="无标题"
                value={title}
                disabled={!open}
                onChange={(event) => {
                  setTitle(event.target.value);
                  changed({ title: event.target.value });
                }}
              />
              <SaveBadge state={saveState} />
              <button type="button" className="flex items-center gap-1 rounded-md px-2 py-1 text-sm hover:bg-accent" aria-pressed={versionsOpen} onClick={() => setVersionsOpen((v) => !v)}>
                <History size={14} />
                版本
              </button>
              <DropdownMenu.Root>
                <DropdownMenu.Trigger className="rounded-md p-1.5 hover:bg-accent" aria-label="更多" title="更多">
                  <MoreHorizontal size={16} />
                </DropdownMenu.Trigger>
                <DropdownMenu.Portal>
                  <DropdownMenu.Content align="end" className="z-50 min-w-36 rounded-md border border-border bg-popover p-1 text-popover-foreground shadow-lg">
                    <DropdownMenu.Item className={menuItem} onSelect={() => void create(`${latest.current.title} 副本`, latest.current.content, ['创建副本成功', ''], '创建副本失败')}>
                      创建副本
                    </DropdownMenu.Item>
                    <DropdownMenu.Item className={menuItem} onSelect={() => void copyLink(selectedId)}>复制链接</DropdownMenu.Item>
                    <DropdownMenu.Item className={menuItem} onSelect={() => setVersionsOpen((v) => !v)}>历史版本</DropdownMenu.Item>
                    <DropdownMenu.Item className={`${menuItem} text-destructive`} onSelect={() => void remove({ id: selectedId, title: latest.current.title })}>
                      删除
                    </DropdownMenu.Item>
                    <DropdownMenu.Separator className="my-1 h-px bg-border" />
                    <DropdownMenu.Item className={menuItem} onSelect={() => void exportPage()}>导出</DropdownMenu.Item>
                  </DropdownMenu.Content>
                </DropdownMenu.Portal>
              </DropdownMenu.Root>
            </header>
            <div className="min-h-0 flex-1 overflow-y-auto px-10 py-6">
              {open && (
                <Suspense fallback={<p className="text-sm text-muted-foreground">加载中…</p>}>
                  <DocEditor key={`${open.id}:${open.generation}`} content={open.content} onChange={(html) => changed({ content: html })} onReady={onReady} />
                </Suspense>
              )}
            </div>
            <footer className="border-t border-border px-6 py-2 text-xs text-muted-foreground">{`编辑于 ${time24(lastSave)}`}</footer>
          </div>
          <VersionsPanel pageId={selectedId} open={versionsOpen} onRestore={restore} />
        </div>
      )}
    </div>
  );
}
