// The editor's header: canvas menu, title, workflow run, defaults, configuration, theme, shortcuts, agent.
import { useState } from 'react';
import { useLocation } from 'wouter';
import { Bot, Keyboard, Menu, Moon, PanelLeftClose, PanelLeftOpen, Settings, Sun } from 'lucide-react';
import { openUrl } from '../../shell/host/plugins';
import { isDesktop } from '../../shell/host/hostCommand';
import { canvasDocsUrl } from '../../shell/session/buildSettings';
import { dialogs, notices, useUiStore } from '../../shell/state';
import { useAiConfigStore } from '../ai/configStore';
import { exportCanvases } from '../documents/archiveActions';
import { useCanvasStore } from '../documents/canvasStore';
import type { CanvasRecord } from '../documents/types';
import { useAgentPanel } from '../agent/panelStore';
import { useEditorStore } from '../editor/state/editorStore';
import { PluginsButton } from '../plugins/PluginsButton';
import { useChromeStore } from './chromeStore';
import { nextCanvasTitle } from './nodeActions';
import { MenuBox, MenuItem } from './Popover';
import { HEADER_SHORTCUTS, ShortcutList } from './ShortcutLists';
import { useSidePanel } from './sidePanelStore';

const iconButton = 'rounded-md p-1.5 hover:bg-[var(--ic-hover)] disabled:opacity-50';
const cluster = 'pointer-events-auto flex items-center gap-1 rounded-xl border border-[var(--ic-node-border)] bg-[var(--ic-toolbar-panel)] px-2 py-1 shadow-sm';

export async function exportCurrentCanvas(canvasId: string): Promise<void> {
  if (!useCanvasStore.getState().projects.some((p) => p.id === canvasId)) {
    notices.error('未找到当前画布');
    return;
  }
  notices.info('正在导出当前画布…');
  try {
    if (await exportCanvases([canvasId])) notices.success('已导出当前画布');
  } catch {
    notices.error('导出失败，请重试');
  }
}

async function openDocs(): Promise<void> {
  const url = canvasDocsUrl();
  if (isDesktop()) await openUrl(url);
  else window.open(url, '_blank', 'noopener');
}

function CanvasMenu({ canvasId, readOnly, undo, redo, onImportAssets }: { canvasId: string; readOnly: boolean; undo(): void; redo(): void; onImportAssets(): void }) {
  const [open, setOpen] = useState(false);
  const [, navigate] = useLocation();
  const pick = (action: () => void) => () => {
    setOpen(false);
    action();
  };
  const create = () => {
    const store = useCanvasStore.getState();
    const id = store.createProject(nextCanvasTitle(store.projects.length));
    if (id) navigate(`/canvas/${encodeURIComponent(id)}`);
  };
  const remove = async () => {
    const yes = await dialogs.confirm('删除画布？', { message: '将删除 1 个画布，里面的节点和连线也会一起移除。', confirmLabel: '删除', cancelLabel: '取消', danger: true });
    if (!yes) return;
    useCanvasStore.getState().deleteProjects([canvasId]);
    useEditorStore.getState().onNodesRemoved?.(canvasId);
    navigate('/canvas');
  };
  return (
    <div className="relative">
      <button type="button" aria-label="打开画布菜单" title="打开画布菜单" className={iconButton} onClick={() => setOpen((v) => !v)}>
        <Menu size={18} />
      </button>
      {open && (
        <MenuBox label="画布菜单" className="absolute left-0 top-9" onClose={() => setOpen(false)}>
          <MenuItem label="主页" onPick={pick(() => navigate('/'))} />
          <MenuItem label="文档" onPick={pick(() => void openDocs())} />
          <MenuItem label="我的画布" onPick={pick(() => navigate('/canvas'))} />
          <MenuItem label="新建画布" disabled={readOnly} onPick={pick(create)} />
          <MenuItem label="删除当前画布" disabled={readOnly} onPick={pick(() => void remove())} />
          <MenuItem label="导入资产" disabled={readOnly} onPick={pick(onImportAssets)} />
          <MenuItem label="导出当前画布" onPick={pick(() => void exportCurrentCanvas(canvasId))} />
          <MenuItem label="撤销" hint="⌘ Z" disabled={readOnly} onPick={pick(undo)} />
          <MenuItem label="重做" hint="⌘ ⇧ Z / ⌘ Y" disabled={readOnly} onPick={pick(redo)} />
        </MenuBox>
      )}
    </div>
  );
}

function TitleEditor({ record, readOnly }: { record: CanvasRecord; readOnly: boolean }) {
  const [draft, setDraft] = useState<string | null>(null);
  if (draft === null)
    return (
      <button type="button" data-testid="canvas-title" title="双击修改画布名称" className="max-w-72 truncate rounded px-2 py-1 text-sm font-medium" onDoubleClick={() => !readOnly && setDraft(record.title)}>
        {record.title}
      </button>
    );
  const commit = () => {
    if (draft.trim()) useCanvasStore.getState().renameProject(record.id, draft);
    setDraft(null);
  };
  return (
    <input
      autoFocus
      aria-label="画布名称"
      data-canvas-shortcuts-ignore=""
      className="w-72 rounded border border-[var(--ic-primary)] bg-transparent px-2 py-1 text-sm outline-none"
      value={draft}
      onChange={(e) => setDraft(e.target.value)}
      onBlur={commit}
      onKeyDown={(e) => {
        if (e.key === 'Enter') commit();
        else if (e.key === 'Escape') setDraft(null);
      }}
    />
  );
}

/** The theme changes with a growing circle from the button where the browser can animate it. */
function ThemeSwitch() {
  const dark = useUiStore((s) => s.theme === 'dark');
  const label = dark ? '切换到浅色主题' : '切换到深色主题';
  const toggle = (event: React.MouseEvent) => {
    const change = () => useUiStore.getState().toggleTheme();
    const doc = document as Document & { startViewTransition?: (update: () => void) => { ready: Promise<void> } };
    if (!doc.startViewTransition) return change();
    const { clientX: x, clientY: y } = event;
    const radius = Math.hypot(Math.max(x, window.innerWidth - x), Math.max(y, window.innerHeight - y));
    doc.startViewTransition(change).ready.then(
      () => document.documentElement.animate({ clipPath: [`circle(0 at ${x}px ${y}px)`, `circle(${radius}px at ${x}px ${y}px)`] }, { duration: 400, pseudoElement: '::view-transition-new(root)' }),
      () => {},
    );
  };
  return (
    <button type="button" aria-label={label} title={label} className={iconButton} onClick={toggle}>
      {dark ? <Sun size={18} /> : <Moon size={18} />}
    </button>
  );
}

function ShortcutsButton() {
  const [open, setOpen] = useState(false);
  return (
    <div className="relative">
      <button type="button" aria-label="快捷键" title="快捷键" className={iconButton} onClick={() => setOpen((v) => !v)}>
        <Keyboard size={18} />
      </button>
      {open && (
        <MenuBox label="快捷键" className="absolute right-0 top-9 w-96 p-3" onClose={() => setOpen(false)}>
          <ShortcutList rows={HEADER_SHORTCUTS} />
        </MenuBox>
      )}
    </div>
  );
}

export interface HeaderProps {
  record: CanvasRecord;
  readOnly: boolean;
  undo(): void;
  redo(): void;
  onImportAssets(): void;
  /** The workflow button, filled by the run controller. */
  runButton?: React.ReactNode;
}

export function Header({ record, readOnly, undo, redo, onImportAssets, runButton }: HeaderProps) {
  const { open: panelOpen, setOpen: setPanelOpen } = useSidePanel();
  const agentOpen = useAgentPanel((s) => s.panelOpen);
  const panelLabel = panelOpen ? '收起面板' : '展开面板';
  return (
    <header data-testid="canvas-header" data-canvas-no-zoom="" className="absolute left-3 right-3 top-3 z-30 flex items-start justify-between gap-2 text-[var(--ic-text)] !pointer-events-none">
      <div className={cluster} onPointerDown={(e) => e.stopPropagation()}>
        <button type="button" aria-label={panelLabel} title={panelLabel} className={iconButton} onClick={() => setPanelOpen(!panelOpen)}>
          {panelOpen ? <PanelLeftClose size={18} /> : <PanelLeftOpen size={18} />}
        </button>
        <CanvasMenu canvasId={record.id} readOnly={readOnly} undo={undo} redo={redo} onImportAssets={onImportAssets} />
        <TitleEditor record={record} readOnly={readOnly} />
      </div>
      <div className={cluster} onPointerDown={(e) => e.stopPropagation()}>
        {runButton}
        <button
          type="button"
          title="设置画布各类型的默认生成模型与参数"
          disabled={readOnly}
          className="rounded-md px-2 py-1 text-sm hover:bg-[var(--ic-hover)] disabled:opacity-50"
          onClick={() => useChromeStore.setState({ defaultsOpen: true })}
        >
          生成默认
        </button>
        <button type="button" aria-label="配置" title="配置" className={iconButton} onClick={() => useAiConfigStore.getState().setConfigDialogOpen(true)}>
          <Settings size={18} />
        </button>
        <PluginsButton className={iconButton} />
        <ThemeSwitch />
        <ShortcutsButton />
        <button
          type="button"
          aria-pressed={agentOpen}
          className={`flex items-center gap-1 rounded-md px-2 py-1 text-sm ${agentOpen ? 'bg-[var(--ic-primary)] text-white' : 'hover:bg-[var(--ic-hover)]'}`}
          onClick={() => useAgentPanel.getState().togglePanel()}
        >
          <Bot size={16} />
          Agent
        </button>
      </div>
    </header>
  );
}
