// "局部遮罩编辑": paint the region to change, describe the change, and let the model edit it.
import { useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { notices } from '../../shell/state/toasts';
import type { CanvasNode } from '../documents/types';
import { runPictureEdit } from './aiEdit';
import { altDragBrushSize, BRUSH_DEFAULT, BRUSH_MAX, BRUSH_MIN, brushSize, drawStroke, hasPaintedPixel, maskEditProblem, maskEditPrompt, maskEditTitle, OVERLAY_COLOUR, type Stroke } from './mask';
import { maskPng } from './render';
import { buttonClass, primaryClass, ToolDialog } from './ToolDialog';
import { undoKey, useUndoable } from './useUndoable';
import { usePicture } from './usePicture';

const MASK_HINT = '滚轮缩放 · 中键或空格+左键拖动画面 · Alt+左/右键横拖调笔刷 · Ctrl/Cmd+Z 撤回 · Ctrl/Cmd+Shift+Z 重做';
const ERASE_FIRST = '擦除只用于修正画笔涂过的选区,先用画笔涂抹再擦';
const noStrokes = (): Stroke[] => [];

type Gesture = { kind: 'stroke' } | { kind: 'size'; startX: number; startSize: number };

export function MaskEditDialog({ canvasId, node, onClose }: { canvasId: string; node: CanvasNode; onClose(): void }) {
  const { picture, error } = usePicture(node);
  const strokes = useUndoable(noStrokes);
  const [mode, setMode] = useState<'paint' | 'erase'>('paint');
  const [size, setSize] = useState(BRUSH_DEFAULT);
  const [request, setRequest] = useState('');
  const overlay = useRef<HTMLCanvasElement>(null);
  const gesture = useRef<Gesture | null>(null);

  useEffect(() => {
    const canvas = overlay.current;
    const context = canvas?.getContext('2d');
    if (!canvas || !context) return;
    context.clearRect(0, 0, canvas.width, canvas.height);
    for (const stroke of strokes.value) drawStroke(context, stroke, OVERLAY_COLOUR);
  }, [strokes.value, picture]);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const action = undoKey(event);
      if (!action) return;
      event.preventDefault();
      if (action === 'undo') strokes.undo();
      else strokes.redo();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [strokes]);

  /** The pointer in picture pixels, and the brush in picture pixels. */
  const toPicture = (event: ReactPointerEvent) => {
    const box = overlay.current!.getBoundingClientRect();
    const scale = picture!.width / box.width;
    return { point: { x: (event.clientX - box.left) * scale, y: (event.clientY - box.top) * scale }, brush: size * scale };
  };

  const painted = () => {
    const canvas = overlay.current;
    const context = canvas?.getContext('2d');
    return !!canvas && !!context && hasPaintedPixel(context.getImageData(0, 0, canvas.width, canvas.height).data);
  };

  const begin = (event: ReactPointerEvent) => {
    if (!picture || (event.button !== 0 && event.button !== 2)) return;
    overlay.current?.setPointerCapture(event.pointerId);
    if (event.altKey) {
      gesture.current = { kind: 'size', startX: event.clientX, startSize: size };
      return;
    }
    if (event.button !== 0) return;
    if (mode === 'erase' && !painted()) {
      notices.info(ERASE_FIRST);
      return;
    }
    const { point, brush } = toPicture(event);
    gesture.current = { kind: 'stroke' };
    strokes.change((list) => [...list, { mode, size: brush, points: [point] }]);
  };
  const track = (event: ReactPointerEvent) => {
    const g = gesture.current;
    if (!g || !picture) return;
    if (g.kind === 'size') return setSize(altDragBrushSize(g.startSize, g.startX, event.clientX));
    const { point } = toPicture(event);
    strokes.replace((list) => {
      const last = list[list.length - 1];
      return [...list.slice(0, -1), { ...last, points: [...last.points, point] }];
    });
  };
  const end = () => (gesture.current = null);

  const run = async () => {
    if (!picture) return;
    const mask = maskPng(picture, strokes.value);
    const problem = maskEditProblem(request, mask !== null);
    if (problem) return notices.info(problem);
    try {
      if (runPictureEdit(canvasId, node, { prompt: maskEditPrompt(request.trim()), title: maskEditTitle(request), picture: picture.blob, mask: await mask!, failure: '局部修改失败' })) onClose();
    } catch (e) {
      notices.error((e instanceof Error && e.message) || '局部修改失败');
    }
  };

  return (
    <ToolDialog
      title="局部遮罩编辑"
      testId="mask-dialog"
      onClose={() => {
        gesture.current = null;
        onClose();
      }}
      footer={
        <>
          <button type="button" className={buttonClass} onClick={strokes.reset}>
            重置
          </button>
          <button type="button" className={primaryClass} disabled={!picture} onClick={() => void run()}>
            AI 修改
          </button>
        </>
      }
    >
      <div className="flex flex-col gap-3">
        <p className="flex justify-between text-xs text-muted-foreground">
          <span>{picture ? `${picture.width} x ${picture.height}px` : '读取中'}</span>
          <span>{MASK_HINT}</span>
        </p>
        {error && <p className="text-sm text-destructive">{error}</p>}
        {picture && (
          <div className="relative mx-auto w-fit touch-none select-none" onContextMenu={(e) => e.preventDefault()}>
            <img src={picture.url} alt="" className="block max-h-[50vh] max-w-full" draggable={false} />
            <canvas
              ref={overlay}
              data-testid="mask-overlay"
              width={picture.width}
              height={picture.height}
              className="absolute inset-0 h-full w-full cursor-crosshair"
              onPointerDown={begin}
              onPointerMove={track}
              onPointerUp={end}
              onPointerCancel={end}
            />
          </div>
        )}
        <div className="flex flex-wrap items-center gap-3 text-sm">
          <div role="radiogroup" className="flex gap-1">
            {(['paint', 'erase'] as const).map((m) => (
              <button key={m} type="button" role="radio" aria-checked={mode === m} className={mode === m ? primaryClass : buttonClass} onClick={() => setMode(m)}>
                {m === 'paint' ? '画笔' : '擦除'}
              </button>
            ))}
          </div>
          <label className="flex items-center gap-2">
            笔刷大小
            <input type="range" min={BRUSH_MIN} max={BRUSH_MAX} step={2} value={size} onChange={(e) => setSize(brushSize(Number(e.target.value)))} />
            <span className="w-12 text-xs">{size}px</span>
          </label>
          <button type="button" title="撤回局部涂抹 (Ctrl/Cmd+Z)" className={buttonClass} disabled={!strokes.canUndo} onClick={strokes.undo}>
            撤回
          </button>
          <button type="button" title="重做局部涂抹 (Ctrl/Cmd+Shift+Z)" className={buttonClass} disabled={!strokes.canRedo} onClick={strokes.redo}>
            重做
          </button>
        </div>
        <label className="flex flex-col gap-1 text-sm">
          修改要求
          <textarea className="min-h-20 rounded-md border border-border bg-transparent p-2" placeholder="例如：把选中区域改成金属材质，保持原图光影" value={request} onChange={(e) => setRequest(e.target.value)} />
        </label>
      </div>
    </ToolDialog>
  );
}
