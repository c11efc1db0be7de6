import { useState } from 'react';
import { notices } from '../../shell/state/toasts';
import type { CanvasNode } from '../documents/types';
import { upscaleToNode } from './operations';
import { buttonClass, primaryClass, ToolDialog } from './ToolDialog';
import { canUpscale, initialTarget, longEdge, targetDisabled, UPSCALE_ALGORITHMS, UPSCALE_TARGETS, upscaleNote, upscaleOutput, type UpscaleAlgorithm } from './upscale';
import { usePicture } from './usePicture';

export function UpscaleDialog({ canvasId, node, onClose }: { canvasId: string; node: CanvasNode; onClose(): void }) {
  const { picture, error } = usePicture(node);
  const edge = picture ? longEdge(picture) : 0;
  const [chosen, setChosen] = useState<number | null>(null);
  const [algorithm, setAlgorithm] = useState<UpscaleAlgorithm>('high');
  const [busy, setBusy] = useState(false);
  const target = chosen ?? initialTarget(edge);
  const note = picture ? upscaleNote(edge) : null;
  const output = picture ? upscaleOutput(picture, target) : null;

  const run = async () => {
    if (!picture || !canUpscale(edge, target)) return;
    setBusy(true);
    try {
      await upscaleToNode(canvasId, node, picture, target, algorithm);
      onClose();
    } catch (e) {
      notices.error((e instanceof Error && e.message) || '放大失败');
    } finally {
      setBusy(false);
    }
  };

  return (
    <ToolDialog
      title="图片放大"
      testId="upscale-dialog"
      onClose={onClose}
      footer={
        <button type="button" className={primaryClass} disabled={!picture || busy || !canUpscale(edge, target)} onClick={run}>
          生成放大图
        </button>
      }
    >
      {error && <p className="text-sm text-destructive">{error}</p>}
      {picture && (
        <div className="flex flex-col gap-4">
          <img src={picture.url} alt="" className="mx-auto max-h-[40vh] object-contain" />
          <div className="flex gap-2" role="radiogroup">
            {UPSCALE_TARGETS.map((t) => (
              <button
                key={t.value}
                type="button"
                role="radio"
                aria-checked={t.value === target}
                disabled={targetDisabled(t.value, edge)}
                className={t.value === target ? primaryClass : buttonClass}
                onClick={() => setChosen(t.value)}
              >
                {t.label}
              </button>
            ))}
          </div>
          <div className="grid grid-cols-3 gap-2">
            {UPSCALE_ALGORITHMS.map((a) => (
              <button key={a.value} type="button" aria-pressed={a.value === algorithm} className={a.value === algorithm ? primaryClass : buttonClass} onClick={() => setAlgorithm(a.value)}>
                <span className="block">{a.label}</span>
                <span className="block text-xs opacity-80">{a.hint}</span>
              </button>
            ))}
          </div>
          {output && <p className="text-sm" data-testid="upscale-output">{`输出尺寸 ${output.width} x ${output.height} px`}</p>}
          {note && <p className="text-sm text-muted-foreground">{note}</p>}
        </div>
      )}
    </ToolDialog>
  );
}
