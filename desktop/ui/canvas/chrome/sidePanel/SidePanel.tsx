// The left side panel: outline, assets and prompts, shown below the header with a draggable width.
import { useEffect, useRef, useState } from 'react';
import type { CanvasNode, CanvasRecord } from '../../documents/types';
import { centredOn } from '../../editor/board/viewport';
import { useEditorStore } from '../../editor/state/editorStore';
import { useSidePanel } from '../sidePanelStore';
import { AssetsTab } from './AssetsTab';
import { OutlineTab } from './OutlineTab';

const CLOSE_MS = 500;
const TABS = [
  { value: 'outline', label: '画布' },
  { value: 'assets', label: '资产' },
  { value: 'prompts', label: '提示词库' },
] as const;
type Tab = (typeof TABS)[number]['value'];

/** Stays mounted while the closing animation runs. */
function useShown(open: boolean): boolean {
  const [shown, setShown] = useState(open);
  useEffect(() => {
    if (open) return setShown(true);
    const timer = setTimeout(() => setShown(false), CLOSE_MS);
    return () => clearTimeout(timer);
  }, [open]);
  return open || shown;
}

function ResizeHandle({ width, setWidth }: { width: number; setWidth(width: number): void }) {
  const start = useRef<{ x: number; width: number } | null>(null);
  return (
    <div
      role="separator"
      aria-orientation="vertical"
      aria-label="调整左侧面板宽度"
      title="调整左侧面板宽度"
      className="absolute -right-1 bottom-0 top-0 w-2 cursor-col-resize"
      onPointerDown={(e) => {
        e.currentTarget.setPointerCapture(e.pointerId);
        start.current = { x: e.clientX, width };
      }}
      onPointerMove={(e) => start.current && setWidth(start.current.width + e.clientX - start.current.x)}
      onPointerUp={() => (start.current = null)}
    />
  );
}

export function SidePanel({ record, readOnly, area, centre }: { record: CanvasRecord; readOnly: boolean; area(): { width: number; height: number }; centre(): { x: number; y: number } }) {
  const { open, width, setWidth } = useSidePanel();
  const shown = useShown(open);
  const [tab, setTab] = useState<Tab>('outline');
  if (!shown) return null;

  const focus = (node: CanvasNode) => {
    const { readViewport, writeViewport } = useEditorStore.getState();
    const k = readViewport?.().k ?? record.viewport.k;
    const box = area();
    writeViewport?.(centredOn(node, k, box));
    useEditorStore.setState({ selectedNodeIds: [node.id] });
  };

  return (
    <aside
      data-testid="canvas-side-panel"
      data-canvas-no-zoom=""
      data-canvas-shortcuts-ignore=""
      aria-hidden={!open}
      className="absolute bottom-3 left-3 top-16 z-20 flex flex-col gap-2 rounded-lg border border-[var(--ic-node-border)] bg-[var(--ic-toolbar-panel)] p-3 text-[var(--ic-text)] shadow-lg transition-[width,opacity] duration-500"
      style={{ width: open ? width : 0, opacity: open ? 1 : 0, pointerEvents: open ? undefined : 'none', overflow: open ? undefined : 'hidden' }}
      onPointerDown={(e) => e.stopPropagation()}
      onWheel={(e) => e.stopPropagation()}
    >
      <div role="tablist" className="flex gap-1">
        {TABS.map((t) => (
          <button key={t.value} type="button" role="tab" aria-selected={tab === t.value} className={`flex-1 rounded px-2 py-1 text-sm ${tab === t.value ? 'bg-[var(--ic-hover)] font-medium' : ''}`} onClick={() => setTab(t.value)}>
            {t.label}
          </button>
        ))}
      </div>
      {tab === 'outline' && <OutlineTab nodes={record.nodes} focus={focus} />}
      {tab === 'assets' && <AssetsTab canvasId={record.id} readOnly={readOnly} centre={centre} />}
      {tab === 'prompts' && <p className="py-6 text-center text-sm text-[var(--ic-muted)]">暂无提示词</p>}
      {open && <ResizeHandle width={width} setWidth={setWidth} />}
    </aside>
  );
}
