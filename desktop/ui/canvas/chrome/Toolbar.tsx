// The canvas tool bar: pointer tools, undo and redo, new nodes, uploads, the canvas's look, and clearing.
import { lazy, Suspense, useRef, useState } from 'react';
import { Hand, MousePointer2, Redo2, Undo2 } from 'lucide-react';
import { useUiStore } from '../../shell/state';
import { stripTopFromBottom } from '../director/strip';
import { useCanvasStore } from '../documents/canvasStore';
import type { BackgroundMode, CanvasRecord } from '../documents/types';
import { addFilesAt } from '../editor/board/importMedia';
import type { Point } from '../editor/board/viewport';
import { nodeCentredAt, opensDialog } from '../editor/state/addNode';
import { editCanvas, editNodes } from '../editor/state/canvasEdits';
import { deleteNodes } from '../editor/state/deleteNodes';
import { useEditorStore } from '../editor/state/editorStore';
import { PluginNodesMenu } from '../plugins/PluginNodesMenu';
import { MenuBox } from './Popover';
import { CANVAS_RESOURCE_KINDS } from './resourceInsert';
import { insertResources } from './resourcePlacement';
import { useSidePanel } from './sidePanelStore';

const ResourcePicker = lazy(() => import('../../shared/resourcePicker/ResourcePicker').then((m) => ({ default: m.ResourcePicker })));

const NEW_NODES: { type: string; label: string }[] = [
  { type: 'text', label: '文本' },
  { type: 'image', label: '图片' },
  { type: 'video', label: '视频' },
  { type: 'audio', label: '音频' },
  { type: 'group', label: '组' },
];
const GRIDS: { value: BackgroundMode; label: string }[] = [
  { value: 'dots', label: '点' },
  { value: 'lines', label: '线' },
  { value: 'blank', label: '空白' },
];

const tool = 'rounded-md px-2 py-1 text-sm hover:bg-[var(--ic-hover)] disabled:opacity-50';
const pointerTool = (on: boolean) => `${tool} ${on ? 'bg-[var(--ic-primary)] text-white hover:bg-[var(--ic-primary)]' : ''}`;
const pill = (on: boolean) => `rounded px-2 py-0.5 ${on ? 'bg-[var(--ic-primary)] text-white' : 'hover:bg-[var(--ic-hover)]'}`;

function Appearance({ record, onClose }: { record: CanvasRecord; onClose(): void }) {
  const dark = useUiStore((s) => s.theme === 'dark');
  const update = (patch: Partial<CanvasRecord>) => useCanvasStore.getState().updateProject(record.id, patch);
  return (
    <MenuBox label="画布外观" className="absolute left-full top-0 ml-2 flex w-56 flex-col gap-2 p-3" onClose={onClose}>
      <div className="text-xs text-[var(--ic-muted)]">主题模式</div>
      <div className="flex gap-1">
        <button type="button" className={pill(!dark)} onClick={() => useUiStore.getState().setTheme('light')}>
          浅色
        </button>
        <button type="button" className={pill(dark)} onClick={() => useUiStore.getState().setTheme('dark')}>
          深色
        </button>
      </div>
      <div className="text-xs text-[var(--ic-muted)]">网格样式</div>
      <div className="flex gap-1">
        {GRIDS.map((g) => (
          <button key={g.value} type="button" className={pill(record.backgroundMode === g.value)} onClick={() => update({ backgroundMode: g.value })}>
            {g.label}
          </button>
        ))}
      </div>
      <label className="flex items-center justify-between text-sm">
        图片信息
        <input type="checkbox" role="switch" checked={record.showImageInfo} onChange={(e) => update({ showImageInfo: e.target.checked })} />
      </label>
    </MenuBox>
  );
}

export function Toolbar({ record, undo, redo, centre }: { record: CanvasRecord; undo(): void; redo(): void; centre(): Point }) {
  const panel = useSidePanel();
  const selected = useEditorStore((s) => s.selectedNodeIds);
  const pointer = useEditorStore((s) => s.tool);
  const [looks, setLooks] = useState(false);
  const [picking, setPicking] = useState(false);
  const files = useRef<HTMLInputElement>(null);
  const add = (type: string) => {
    const node = nodeCentredAt(type, centre());
    if (editNodes(record.id, (nodes) => [...nodes, node])) useEditorStore.setState({ selectedNodeIds: [node.id], dialogNodeId: opensDialog(type) ? node.id : null });
  };
  const removeSelected = () => {
    editCanvas(record.id, (latest) => {
      const { nodes, connections } = deleteNodes(latest, selected);
      return { nodes, connections };
    });
    useEditorStore.setState({ selectedNodeIds: [], dialogNodeId: null });
    useEditorStore.getState().onNodesRemoved?.(record.id);
  };
  // undo brings everything back, so no question is asked
  const clearAll = () => {
    editCanvas(record.id, () => ({ nodes: [], connections: [] }));
    useEditorStore.setState({ selectedNodeIds: [], dialogNodeId: null });
    useEditorStore.getState().onNodesRemoved?.(record.id);
  };
  return (
    <div
      data-testid="canvas-toolbar"
      data-canvas-no-zoom=""
      className="absolute bottom-16 top-16 z-30 flex items-center transition-[left] duration-500 !pointer-events-none"
      // in director mode the tool bar centres above the shot strip instead of covering its cards
      style={{ left: panel.open ? panel.width + 24 : 12, bottom: record.directorMode ? stripTopFromBottom(record.viewport.k) + 8 : undefined }}
    >
      <div className="pointer-events-auto relative flex flex-col items-stretch gap-0.5 rounded-xl border border-[var(--ic-node-border)] bg-[var(--ic-toolbar-panel)] p-1 text-[var(--ic-text)] shadow-md" onPointerDown={(e) => e.stopPropagation()}>
        <button
          type="button"
          aria-label="选择"
          title="选择"
          aria-pressed={pointer === 'select'}
          className={pointerTool(pointer === 'select')}
          onClick={() => useEditorStore.setState({ tool: 'select', selectedNodeIds: [], selectedConnectionId: null })}
        >
          <MousePointer2 size={16} />
        </button>
        <button type="button" aria-label="抓手" title="抓手 · 拖动画布" aria-pressed={pointer === 'hand'} className={pointerTool(pointer === 'hand')} onClick={() => useEditorStore.setState({ tool: 'hand' })}>
          <Hand size={16} />
        </button>
        <button type="button" aria-label="撤销" title="撤销" className={tool} onClick={undo}>
          <Undo2 size={16} />
        </button>
        <button type="button" aria-label="重做" title="重做" className={tool} onClick={redo}>
          <Redo2 size={16} />
        </button>
        <span className="my-1 h-px w-full bg-[var(--ic-node-border)]" />
        {NEW_NODES.map((n) => (
          <button key={n.type} type="button" title={n.label} className={tool} onClick={() => add(n.type)}>
            {n.label}
          </button>
        ))}
        <PluginNodesMenu className={tool} onAdd={add} />
        <button type="button" title="上传资产" className={tool} onClick={() => files.current?.click()}>
          上传资产
        </button>
        <input
          ref={files}
          type="file"
          multiple
          hidden
          accept="image/*,video/*,audio/*"
          onChange={(e) => {
            const picked = [...(e.target.files ?? [])];
            e.target.value = '';
            if (picked.length) void addFilesAt(record.id, picked.map((f) => ({ blob: f, name: f.name })), centre());
          }}
        />
        <button type="button" title="从资源库" className={tool} onClick={() => setPicking(true)}>
          从资源库
        </button>
        {picking && (
          <Suspense fallback={null}>
            <ResourcePicker
              addedIds={[]}
              kinds={CANVAS_RESOURCE_KINDS}
              onClose={() => setPicking(false)}
              onConfirm={(picked) => {
                setPicking(false);
                void insertResources(record.id, picked, centre);
              }}
            />
          </Suspense>
        )}
        <span className="my-1 h-px w-full bg-[var(--ic-node-border)]" />
        <button type="button" title="画布外观" className={tool} onClick={() => setLooks((v) => !v)}>
          画布外观
        </button>
        {looks && <Appearance record={record} onClose={() => setLooks(false)} />}
        {selected.length > 0 && (
          <button type="button" title="删除选中" className={tool} onClick={removeSelected}>
            删除选中
          </button>
        )}
        <button type="button" title="清空画布" className={tool} onClick={clearAll}>
          清空画布
        </button>
      </div>
    </div>
  );
}
