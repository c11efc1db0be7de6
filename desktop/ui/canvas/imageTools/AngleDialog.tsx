// "AI 多角度": choose a camera direction on a tilted preview, and let the model redraw the subject.
import { useState } from 'react';
import { notices } from '../../shell/state/toasts';
import type { CanvasNode } from '../documents/types';
import { runPictureEdit } from './aiEdit';
import { ANGLE_LIMITS, angleDescription, anglePreview, anglePrompt, defaultAngle, previewTransform, type AngleSettings } from './angle';
import { buttonClass, primaryClass, ToolDialog } from './ToolDialog';
import { usePicture } from './usePicture';

const SLIDERS: { key: keyof typeof ANGLE_LIMITS; label: string }[] = [
  { key: 'horizontalAngle', label: '左右角度' },
  { key: 'pitchAngle', label: '俯仰角度' },
  { key: 'cameraDistance', label: '镜头距离' },
];

export function AngleDialog({ canvasId, node, onClose }: { canvasId: string; node: CanvasNode; onClose(): void }) {
  const { picture, error } = usePicture(node);
  const [settings, setSettings] = useState<AngleSettings>(defaultAngle);
  const run = () => {
    if (!picture) return;
    try {
      if (runPictureEdit(canvasId, node, { prompt: anglePrompt(settings), title: angleDescription(settings), picture: picture.blob, failure: '生成失败' })) onClose();
    } catch (e) {
      notices.error((e instanceof Error && e.message) || '生成失败');
    }
  };
  return (
    <ToolDialog
      title="AI 多角度"
      testId="angle-dialog"
      onClose={onClose}
      footer={
        <>
          <button type="button" className={buttonClass} onClick={() => setSettings(defaultAngle())}>
            重置
          </button>
          <button type="button" className={primaryClass} disabled={!picture} onClick={run}>
            AI 生成
          </button>
        </>
      }
    >
      <div className="grid gap-4 md:grid-cols-2">
        <div className="flex flex-col items-center gap-2">
          {error && <p className="text-sm text-destructive">{error}</p>}
          {picture && <img src={picture.url} alt="" data-testid="angle-preview" className="max-h-[40vh] max-w-full" style={{ transform: previewTransform(anglePreview(settings)) }} />}
          <p className="text-xs text-muted-foreground">左侧只预览方向，结果会基于原图重新生成</p>
        </div>
        <div className="flex flex-col gap-3 text-sm">
          {SLIDERS.map(({ key, label }) => {
            const limit = ANGLE_LIMITS[key];
            return (
              <label key={key} className="flex flex-col gap-1">
                <span>
                  {label} <span className="text-muted-foreground">{key === 'cameraDistance' ? settings[key].toFixed(1) : settings[key]}</span>
                </span>
                <input type="range" aria-label={label} min={limit.min} max={limit.max} step={limit.step} value={settings[key]} onChange={(e) => setSettings((s) => ({ ...s, [key]: Number(e.target.value) }))} />
              </label>
            );
          })}
          <div className="flex items-center gap-2">
            <span>广角镜头</span>
            {[false, true].map((wide) => (
              <button key={String(wide)} type="button" aria-pressed={settings.wideAngle === wide} className={settings.wideAngle === wide ? primaryClass : buttonClass} onClick={() => setSettings((s) => ({ ...s, wideAngle: wide }))}>
                {wide ? '广角' : '标准'}
              </button>
            ))}
          </div>
          <p className="text-xs text-muted-foreground">{angleDescription(settings)}</p>
        </div>
      </div>
    </ToolDialog>
  );
}
