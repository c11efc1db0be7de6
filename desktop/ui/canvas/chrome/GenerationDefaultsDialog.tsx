// "生成默认": the canvas's own default model and settings per generation mode.
import { useAiConfig } from '../ai/configStore';
import { ModelPicker } from '../ai/ModelPicker';
import { modelLimits, resolveChannel } from '../ai/models';
import { useCanvasStore } from '../documents/canvasStore';
import type { CanvasRecord } from '../documents/types';
import type { GenerationMode } from '../editor/generation/params';
import { AudioSettingsPanel } from '../settings/AudioSettingsPanel';
import { ImageSettingsPanel } from '../settings/ImageSettingsPanel';
import { TextSettingsPanel } from '../settings/TextSettingsPanel';
import { VideoSettingsPanel } from '../settings/VideoSettingsPanel';
import { ChromeDialog } from './ChromeDialog';
import { defaultsFor, withDefault } from './generationDefaults';

const SECTIONS: { mode: GenerationMode; title: string; hint: string }[] = [
  { mode: 'image', title: '图片', hint: '文生图 / 图生图默认模型与尺寸、张数等' },
  { mode: 'text', title: '文本', hint: '文本生成默认模型与推理强度' },
  { mode: 'video', title: '视频', hint: '视频生成默认模型、时长、画质等' },
  { mode: 'audio', title: '音频', hint: '音频生成默认模型、音色、语速等' },
];

/** The video panel speaks the configuration's field names. */
const VIDEO_FIELDS: Record<string, string> = { videoSeconds: 'seconds', videoScene: 'vscene', videoGenerateAudio: 'generateAudio', videoWatermark: 'watermark' };

function ModeSettings({ mode, values, model, write }: { mode: GenerationMode; values: Record<string, string>; model: string; write(field: string, value: string): void }) {
  const config = useAiConfig();
  const limits = model ? modelLimits(config, model) : undefined;
  if (mode === 'image') return <ImageSettingsPanel values={values} onChange={write} limits={limits} showTitle={false} />;
  if (mode === 'video')
    return (
      <VideoSettingsPanel
        values={{ ...values, videoSeconds: values.seconds, videoScene: values.vscene, videoGenerateAudio: values.generateAudio, videoWatermark: values.watermark }}
        onChange={(field, value) => write(VIDEO_FIELDS[field] ?? field, value)}
        limits={limits}
        seedance={!!model && resolveChannel(config, model).apiFormat === 'ark'}
        model={model}
        showTitle={false}
      />
    );
  if (mode === 'text') return <TextSettingsPanel values={values} onChange={write} />;
  return <AudioSettingsPanel values={values} onChange={write} />;
}

export function GenerationDefaultsDialog({ record, onClose }: { record: CanvasRecord; onClose(): void }) {
  const config = useAiConfig();
  const stored = useCanvasStore((s) => s.projects.find((p) => p.id === record.id)?.generationDefaults);
  const write = (mode: GenerationMode) => (field: string, value: string) =>
    useCanvasStore.getState().updateProject(record.id, { generationDefaults: withDefault(useCanvasStore.getState().projects.find((p) => p.id === record.id)?.generationDefaults, mode, field, value) });
  return (
    <ChromeDialog title="生成默认" description="设置画布各类型的默认生成模型与参数" testId="generation-defaults" width={640} onClose={onClose}>
      {SECTIONS.map(({ mode, title, hint }) => {
        const values = defaultsFor(stored, mode);
        const model = values.model ?? '';
        return (
          <section key={mode} data-mode={mode} className="flex flex-col gap-2 rounded-md border border-border p-3">
            <div>
              <div className="text-sm font-medium">{title}</div>
              <div className="text-xs text-muted-foreground">{hint}</div>
            </div>
            <ModelPicker config={config} value={model} capability={mode} onChange={(id) => write(mode)('model', id)} testId={`defaults-model-${mode}`} />
            <ModeSettings mode={mode} values={values} model={model} write={write(mode)} />
          </section>
        );
      })}
    </ChromeDialog>
  );
}
