import { useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { notices } from '../../shell/state/toasts';
import type { CanvasNode } from '../documents/types';
import { CROP_RATIO_MODES, cropInfo, DEFAULT_CROP, moveCrop, pixelRatioFor, refitCrop, resizeCrop, type CropHandle, type CropRatioMode, type CropRect } from './crop';
import { cropToNode } from './operations';
import { buttonClass, primaryClass, ToolDialog } from './ToolDialog';
import { usePicture } from './usePicture';

const HANDLES: readonly { handle: CropHandle; style: string }[] = [
  { handle: 'nw', style: 'left-0 top-0 cursor-nwse-resize' },
  { handle: 'n', style: 'left-1/2 top-0 cursor-ns-resize' },
  { handle: 'ne', style: 'left-full top-0 cursor-nesw-resize' },
  { handle: 'e', style: 'left-full top-1/2 cursor-ew-resize' },
  { handle: 'se', style: 'left-full top-full cursor-nwse-resize' },
  { handle: 's', style: 'left-1/2 top-full cursor-ns-resize' },
  { handle: 'sw', style: 'left-0 top-full cursor-nesw-resize' },
  { handle: 'w', style: 'left-0 top-1/2 cursor-ew-resize' },
];

type Gesture = { kind: 'move' | CropHandle; startX: number; startY: number; start: CropRect; ratio: number | null };

export function CropDialog({ canvasId, node, onClose }: { canvasId: string; node: CanvasNode; onClose(): void }) {
  const { picture, error } = usePicture(node);
  const [rect, setRect] = useState<CropRect>(DEFAULT_CROP);
  const [mode, setMode] = useState<CropRatioMode>('free');
  const [busy, setBusy] = useState(false);
  const frame = useRef<HTMLDivElement>(null);
  const gesture = useRef<Gesture | null>(null);
  const info = cropInfo(rect, picture);

  const begin = (kind: Gesture['kind'], event: ReactPointerEvent) => {
    if (!picture) return;
    event.stopPropagation();
    frame.current?.setPointerCapture(event.pointerId);
    gesture.current = { kind, startX: event.clientX, startY: event.clientY, start: rect, ratio: pixelRatioFor(mode, rect, picture) };
  };
  const track = (event: ReactPointerEvent) => {
    const g = gesture.current;
    const box = frame.current?.getBoundingClientRect();
    if (!g || !box || !picture) return;
    const dx = (event.clientX - g.startX) / box.width;
    const dy = (event.clientY - g.startY) / box.height;
    setRect(g.kind === 'move' ? moveCrop(g.start, dx, dy) : resizeCrop(g.start, g.kind, dx, dy, g.ratio, picture));
  };
  const chooseRatio = (next: CropRatioMode) => {
    setMode(next);
    const ratio = picture ? pixelRatioFor(next, rect, picture) : null;
    if (picture && ratio !== null) setRect(refitCrop(rect, ratio, picture));
  };
  const run = async () => {
    if (!picture) return;
    setBusy(true);
    try {
      await cropToNode(canvasId, node, picture, rect);
      onClose();
    } catch (e) {
      notices.error((e instanceof Error && e.message) || '裁剪失败');
    } finally {
      setBusy(false);
    }
  };

  return (
    <ToolDialog
      title="裁剪图片"
      testId="crop-dialog"
      onClose={onClose}
      footer={
        <>
          <button type="button" className={buttonClass} onClick={() => setRect(DEFAULT_CROP)}>
            重置
          </button>
          <button type="button" className={primaryClass} disabled={!picture || busy} onClick={run}>
            确认裁剪
          </button>
        </>
      }
    >
      <div className="flex flex-col gap-3">
        {error && <p className="text-sm text-destructive">{error}</p>}
        {picture && (
          <div ref={frame} className="relative mx-auto w-fit touch-none select-none" onPointerMove={track} onPointerUp={() => (gesture.current = null)}>
            <img src={picture.url} alt="" className="block max-h-[55vh] max-w-full" draggable={false} />
            <div
              data-testid="crop-rect"
              className="absolute cursor-move border-2 border-white shadow-[0_0_0_9999px_rgba(0,0,0,0.45)]"
              style={{ left: `${rect.x * 100}%`, top: `${rect.y * 100}%`, width: `${rect.width * 100}%`, height: `${rect.height * 100}%` }}
              onPointerDown={(event) => begin('move', event)}
            >
              {HANDLES.map(({ handle, style }) => (
                <span
                  key={handle}
                  aria-label="调整裁剪框"
                  className={`absolute h-3 w-3 -translate-x-1/2 -translate-y-1/2 rounded-sm border border-sky-600 bg-white ${style}`}
                  onPointerDown={(event) => begin(handle, event)}
                />
              ))}
            </div>
          </div>
        )}
        <div className="flex flex-wrap gap-2" role="radiogroup">
          {CROP_RATIO_MODES.map((m) => (
            <button key={m.mode} type="button" role="radio" aria-checked={m.mode === mode} className={m.mode === mode ? primaryClass : buttonClass} onClick={() => chooseRatio(m.mode)}>
              {m.label}
            </button>
          ))}
        </div>
        <p className="flex gap-4 text-sm text-muted-foreground" data-testid="crop-info">
          <span>{info.size}</span>
          <span>{info.ratio}</span>
          <span>{info.original}</span>
        </p>
      </div>
    </ToolDialog>
  );
}
