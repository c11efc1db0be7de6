// The zoom bar (bottom right): minimap switch, view reset, zoom slider and percentage, shortcuts.
import { useEffect, useRef, useState } from 'react';
import { Keyboard, Map as MapIcon, Maximize } from 'lucide-react';
import { MINIMAP_WIDTH } from '../editor/board/minimap';
import { percentToScale, resetViewport, scaleToPercent, zoomTo } from '../editor/board/viewport';
import { useEditorStore } from '../editor/state/editorStore';
import { MenuBox } from './Popover';
import { ShortcutList, ZOOM_BAR_SHORTCUTS } from './ShortcutLists';

const button = 'rounded-md p-1.5 hover:bg-[var(--ic-hover)]';

/** The board's zoom in percent, followed while the view moves. */
function useZoomPercent(): number {
  const [percent, setPercent] = useState(100);
  const last = useRef(100);
  useEffect(() => {
    let frame = 0;
    const read = () => {
      const view = useEditorStore.getState().readViewport?.();
      const next = view ? scaleToPercent(view.k) : 100;
      if (next !== last.current) setPercent((last.current = next));
      frame = requestAnimationFrame(read);
    };
    read();
    return () => cancelAnimationFrame(frame);
  }, []);
  return percent;
}

export function ZoomBar({ area }: { area(): { width: number; height: number } }) {
  const percent = useZoomPercent();
  const minimapOpen = useEditorStore((s) => s.minimapOpen);
  const [keys, setKeys] = useState(false);
  const write = (change: (view: { x: number; y: number; k: number }) => { x: number; y: number; k: number }) => {
    const { readViewport, writeViewport } = useEditorStore.getState();
    const view = readViewport?.();
    if (view && writeViewport) writeViewport(change(view));
  };
  const zoomToPercent = (value: number) => {
    const { width, height } = area();
    write((view) => zoomTo(view, percentToScale(value), { x: width / 2, y: height / 2 }));
  };
  const minimapLabel = minimapOpen ? '关闭小地图' : '打开小地图';
  return (
    <div
      data-testid="zoom-bar"
      data-canvas-no-zoom=""
      className="absolute bottom-3 z-30 flex items-center gap-1 rounded-xl border border-[var(--ic-node-border)] bg-[var(--ic-toolbar-panel)] px-1 py-1 text-xs text-[var(--ic-text)] shadow-md"
      style={{ right: MINIMAP_WIDTH + 24 }}
      onPointerDown={(e) => e.stopPropagation()}
    >
      <button type="button" aria-label={minimapLabel} title={minimapLabel} className={button} onClick={() => useEditorStore.setState({ minimapOpen: !minimapOpen })}>
        <MapIcon size={14} />
      </button>
      <button type="button" aria-label="重置视图" title="重置视图" className={button} onClick={() => write(() => resetViewport(area()))}>
        <Maximize size={14} />
      </button>
      <input type="range" aria-label="放大/缩小画布" title="放大/缩小画布" min={5} max={500} value={percent} onChange={(e) => zoomToPercent(Number(e.target.value))} className="w-28" />
      <span data-testid="zoom-percent" className="w-10 text-right">
        {percent}%
      </span>
      <div className="relative">
        <button type="button" aria-label="快捷键" title="快捷键" className={button} onClick={() => setKeys((v) => !v)}>
          <Keyboard size={14} />
        </button>
        {keys && (
          <MenuBox label="快捷键" className="absolute bottom-9 right-0 w-80 p-3" onClose={() => setKeys(false)}>
            <ShortcutList rows={ZOOM_BAR_SHORTCUTS} />
          </MenuBox>
        )}
      </div>
    </div>
  );
}
