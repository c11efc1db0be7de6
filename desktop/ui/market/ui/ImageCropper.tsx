// "裁剪头像" / "裁剪图标": drag and zoom an image inside a square, then take a 128 × 128 JPEG of what shows.
import { useEffect, useRef, useState, type PointerEvent } from 'react';
import { Dialog } from 'radix-ui';
import { dialogs } from '../../shell/state';
import { plainButton, primaryButton } from './buttons';
import { clampOffset, drawnSize, OUTPUT, outputRect, VIEWPORT, type Size } from './cropMath';

export interface CropperProps {
  file: File;
  what: '头像' | '图标';
  /** Pulls the image back into the square when zooming out leaves a gap. */
  reclampOnZoom?: boolean;
  onDone(dataUrl: string): void;
  onCancel(): void;
}

function useImage(file: File) {
  const [image, setImage] = useState<HTMLImageElement | null>(null);
  const [url] = useState(() => URL.createObjectURL(file));
  useEffect(() => {
    const element = new Image();
    element.onload = () => setImage(element);
    element.onerror = () => void dialogs.alert('图片读取失败', '请选择可用的图片文件。');
    element.src = url;
    return () => URL.revokeObjectURL(url);
  }, [url]);
  return { image, url };
}

function crop(image: HTMLImageElement, zoom: number, offset: { x: number; y: number }): string {
  const canvas = document.createElement('canvas');
  canvas.width = OUTPUT;
  canvas.height = OUTPUT;
  const context = canvas.getContext('2d');
  if (!context) throw new Error('canvas 不可用');
  context.fillStyle = '#f3f4f5';
  context.fillRect(0, 0, OUTPUT, OUTPUT);
  context.imageSmoothingEnabled = true;
  context.imageSmoothingQuality = 'high';
  const rect = outputRect({ width: image.naturalWidth, height: image.naturalHeight }, zoom, offset);
  context.drawImage(image, rect.x, rect.y, rect.width, rect.height);
  return canvas.toDataURL('image/jpeg', 0.86);
}

export function ImageCropper({ file, what, reclampOnZoom = false, onDone, onCancel }: CropperProps) {
  const { image, url } = useImage(file);
  const [zoom, setZoom] = useState(1);
  const [offset, setOffset] = useState({ x: 0, y: 0 });
  const drag = useRef<{ x: number; y: number; start: { x: number; y: number } } | null>(null);
  const size: Size = image ? { width: image.naturalWidth, height: image.naturalHeight } : { width: 1, height: 1 };
  const drawn = drawnSize(size, zoom);
  const onZoom = (value: number) => {
    setZoom(value);
    if (reclampOnZoom) setOffset((current) => clampOffset(current, size, value));
  };
  const onMove = (event: PointerEvent) => {
    if (!drag.current) return;
    const next = { x: drag.current.start.x + event.clientX - drag.current.x, y: drag.current.start.y + event.clientY - drag.current.y };
    setOffset(clampOffset(next, size, zoom));
  };
  const use = () => {
    if (!image) return;
    try {
      onDone(crop(image, zoom, offset));
    } catch (error) {
      void dialogs.alert('头像处理失败', error instanceof Error ? error.message : '');
    }
  };
  return (
    <Dialog.Root open onOpenChange={(open) => !open && onCancel()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-[60] bg-black/40" />
        <Dialog.Content data-testid="avatar-cropper" className="fixed left-1/2 top-1/2 z-[60] flex w-[320px] -translate-x-1/2 -translate-y-1/2 flex-col gap-3 rounded-[var(--radius)] border border-border bg-popover p-5 text-popover-foreground shadow-xl">
          <Dialog.Title className="text-base font-semibold">{`裁剪${what}`}</Dialog.Title>
          <Dialog.Description className="text-xs text-muted-foreground">拖动图片调整位置，使用滑块缩放。</Dialog.Description>
          <div
            className="relative mx-auto touch-none overflow-hidden rounded-lg bg-muted"
            style={{ width: VIEWPORT, height: VIEWPORT }}
            onPointerDown={(event) => {
              event.currentTarget.setPointerCapture(event.pointerId);
              drag.current = { x: event.clientX, y: event.clientY, start: offset };
            }}
            onPointerMove={onMove}
            onPointerUp={() => (drag.current = null)}
          >
            {image ? (
              <img
                src={url}
                alt=""
                draggable={false}
                className="absolute max-w-none select-none"
                style={{ width: drawn.width, height: drawn.height, left: (VIEWPORT - drawn.width) / 2 + offset.x, top: (VIEWPORT - drawn.height) / 2 + offset.y }}
              />
            ) : (
              <p className="p-4 text-sm text-muted-foreground">加载中...</p>
            )}
          </div>
          <label className="flex items-center gap-2 text-sm">
            缩放
            <input type="range" min={1} max={4} step={0.01} value={zoom} onChange={(event) => onZoom(Number(event.target.value))} className="flex-1" />
            <span className="w-12 text-right text-xs">{`${Math.round(zoom * 100)}%`}</span>
          </label>
          <div className="flex justify-end gap-2">
            <button type="button" className={plainButton} onClick={onCancel}>
              取消
            </button>
            <button type="button" className={primaryButton} disabled={!image} onClick={use}>
              使用裁剪结果
            </button>
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
