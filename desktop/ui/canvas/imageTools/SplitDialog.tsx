import { useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { notices } from '../../shell/state/toasts';
import type { CanvasNode } from '../documents/types';
import { splitToNodes } from './operations';
import { addSplitLine, defaultSplit, dragSplitLine, MAX_SPLIT_COUNT, removeSplitLine, resetSplitLines, setSplitCount, splitInfo, type SplitAxis, type SplitSettings } from './split';
import { buttonClass, primaryClass, ToolDialog } from './ToolDialog';
import { usePicture } from './usePicture';
import { undoKey, useUndoable } from './useUndoable';

type Selected = { axis: SplitAxis; index: number } | null;
const linesOf = (s: SplitSettings, axis: SplitAxis) => (axis === 'horizontal' ? s.horizontalLines : s.verticalLines);

export function SplitDialog({ canvasId, node, onClose }: { canvasId: string; node: CanvasNode; onClose(): void }) {
  const { picture, error } = usePicture(node);
  const settings = useUndoable<SplitSettings>(defaultSplit);
  const [selected, setSelected] = useState<Selected>(null);
  const [busy, setBusy] = useState(false);
  const frame = useRef<HTMLDivElement>(null);
  const drag = useRef<{ axis: SplitAxis; index: number } | null>(null);
  const info = splitInfo(settings.value, picture);

  const add = (axis: SplitAxis) => {
    const next = addSplitLine(settings.value, axis);
    settings.change(() => next.settings);
    setSelected({ axis, index: next.index });
  };
  const remove = () => {
    if (!selected) return;
    settings.change((s) => removeSplitLine(s, selected.axis, selected.index));
    setSelected(null);
  };
  const move = (event: ReactPointerEvent) => {
    const box = frame.current?.getBoundingClientRect();
    if (!drag.current || !box) return;
    const { axis, index } = drag.current;
    const value = axis === 'horizontal' ? (event.clientY - box.top) / box.height : (event.clientX - box.left) / box.width;
    settings.replace((s) => dragSplitLine(s, axis, index, value));
  };
  const run = async () => {
    if (!picture) return;
    setBusy(true);
    try {
      const n = await splitToNodes(canvasId, node, picture, settings.value);
      notices.success(`已切分为 ${n} 个子节点`);
      onClose();
    } catch (e) {
      notices.error((e instanceof Error && e.message) || '切分失败');
    } finally {
      setBusy(false);
    }
  };

  return (
    <ToolDialog
      title="切分图片"
      testId="split-dialog"
      onClose={onClose}
      footer={
        <button type="button" className={primaryClass} disabled={!picture || busy} onClick={run}>
          生成子节点
        </button>
      }
    >
      <div
        className="flex flex-col gap-3"
        onKeyDown={(event) => {
          const action = undoKey(event);
          if (action) {
            event.preventDefault();
            settings[action]();
          } else if ((event.key === 'Delete' || event.key === 'Backspace') && selected && !(event.target instanceof HTMLInputElement)) remove();
        }}
      >
        <p className="text-sm">{info.heading}</p>
        {error && <p className="text-sm text-destructive">{error}</p>}
        {picture && (
          <div
            ref={frame}
            className="relative mx-auto w-fit select-none"
            onPointerMove={move}
            onPointerUp={() => (drag.current = null)}
          >
            <img src={picture.url} alt="" className="block max-h-[50vh] max-w-full" draggable={false} />
            {(['horizontal', 'vertical'] as const).map((axis) =>
              linesOf(settings.value, axis).map((line, index) => (
                <div
                  key={`${axis}-${index}`}
                  data-testid={`split-line-${axis}`}
                  role="separator"
                  aria-orientation={axis}
                  className={`absolute ${axis === 'horizontal' ? 'left-0 right-0 h-1 -translate-y-1/2 cursor-row-resize' : 'bottom-0 top-0 w-1 -translate-x-1/2 cursor-col-resize'} ${selected?.axis === axis && selected.index === index ? 'bg-amber-400' : 'bg-sky-500'}`}
                  style={axis === 'horizontal' ? { top: `${line * 100}%` } : { left: `${line * 100}%` }}
                  onPointerDown={(event) => {
                    event.currentTarget.parentElement?.setPointerCapture(event.pointerId);
                    drag.current = { axis, index };
                    settings.change((s) => s);
                    setSelected({ axis, index });
                  }}
                />
              )),
            )}
          </div>
        )}
        <div className="flex flex-wrap items-center gap-2 text-sm">
          <label className="flex items-center gap-1">
            行数
            <input type="number" min={1} max={MAX_SPLIT_COUNT} value={settings.value.rows} className="w-16 rounded border border-border bg-background px-1" onChange={(e) => settings.change((s) => setSplitCount(s, 'horizontal', Number(e.target.value)))} />
          </label>
          <label className="flex items-center gap-1">
            列数
            <input type="number" min={1} max={MAX_SPLIT_COUNT} value={settings.value.columns} className="w-16 rounded border border-border bg-background px-1" onChange={(e) => settings.change((s) => setSplitCount(s, 'vertical', Number(e.target.value)))} />
          </label>
          <button type="button" className={buttonClass} onClick={() => add('horizontal')}>横向线</button>
          <button type="button" className={buttonClass} onClick={() => add('vertical')}>纵向线</button>
          <button type="button" className={buttonClass} disabled={!selected} onClick={remove}>删除线</button>
          <button type="button" className={buttonClass} onClick={() => settings.change(resetSplitLines)}>重置线</button>
          <button type="button" className={buttonClass} disabled={!settings.canUndo} title="撤回切图调整 (Ctrl/Cmd+Z)" aria-label="撤回切图调整 (Ctrl/Cmd+Z)" onClick={settings.undo}>↶</button>
          <button type="button" className={buttonClass} disabled={!settings.canRedo} title="重做切图调整 (Ctrl/Cmd+Shift+Z)" aria-label="重做切图调整 (Ctrl/Cmd+Shift+Z)" onClick={settings.redo}>↷</button>
        </div>
        <p className="text-sm text-muted-foreground">
          <span>{info.count}</span> · <span>{info.average}</span>
        </p>
      </div>
    </ToolDialog>
  );
}
