import { useState, type ReactNode } from 'react';
import { ModelPicker } from '../ai/ModelPicker';
import type { AiConfigState } from '../ai/configStore';
import type { AiConfig, Capability } from '../ai/types';
import { SPEECH_FORMATS, SPEECH_VOICES } from '../generation/speechValues';
import { imageCountOnBlur, speedOnBlur } from './preferenceValues';

const inputClass = 'w-full rounded-md border border-border bg-background px-3 py-2 text-sm';

function Field({ label, hint, children }: { label: string; hint?: string; children: ReactNode }) {
  return (
    <label className="flex flex-col gap-1 text-sm">
      <span className="font-medium">{label}</span>
      {hint && <span className="text-xs text-muted-foreground">{hint}</span>}
      {children}
    </label>
  );
}

/** A number field that normalises its text when the user leaves it. */
function BlurNumber(props: { value: string; onCommit: (text: string) => void; normalise: (text: string) => string; min: number; max: number; step: number; testId: string }) {
  const [draft, setDraft] = useState<string | null>(null);
  return (
    <input
      type="number"
      data-testid={props.testId}
      className={inputClass}
      min={props.min}
      max={props.max}
      step={props.step}
      value={draft ?? props.value}
      onChange={(event) => setDraft(event.target.value)}
      onBlur={() => {
        if (draft !== null) props.onCommit(props.normalise(draft));
        setDraft(null);
      }}
    />
  );
}

const PICKERS: Array<[Capability, 'imageModel' | 'videoModel' | 'textModel' | 'audioModel', string]> = [
  ['image', 'imageModel', '默认生图模型'],
  ['video', 'videoModel', '默认视频模型'],
  ['text', 'textModel', '默认文本模型'],
  ['audio', 'audioModel', '默认音频模型'],
];

export function PreferenceFields({ config, update, onMissingConfig }: { config: AiConfig; update: AiConfigState['updateConfig']; onMissingConfig?: () => void }) {
  return (
    <div className="flex flex-col gap-6">
      <section className="flex flex-col gap-3">
        <h3 className="text-base font-semibold">默认模型</h3>
        <div className="grid grid-cols-1 gap-3 md:grid-cols-2">
          {PICKERS.map(([capability, field, label]) => (
            <Field key={field} label={label}>
              <ModelPicker
                testId={`picker-${capability}`}
                config={config}
                value={config[field]}
                capability={capability}
                fullWidth
                onChange={(id) => update(field, id)}
                onMissingConfig={onMissingConfig}
              />
            </Field>
          ))}
        </div>
      </section>
      <section className="flex flex-col gap-3">
        <h3 className="text-base font-semibold">生成偏好</h3>
        <Field label="画布默认生图张数" hint="新建画布生图和配置节点默认使用，单个节点仍可单独覆盖。">
          <BlurNumber testId="image-count" value={config.canvasImageCountV2} min={1} max={15} step={1} normalise={imageCountOnBlur} onCommit={(text) => update('canvasImageCountV2', text)} />
        </Field>
        <div className="grid grid-cols-1 gap-3 md:grid-cols-3">
          <Field label="默认音频声音">
            <select className={inputClass} value={config.audioVoice} onChange={(event) => update('audioVoice', event.target.value)}>
              {SPEECH_VOICES.map(([value, label]) => (
                <option key={value} value={value}>{label}</option>
              ))}
            </select>
          </Field>
          <Field label="默认音频格式">
            <select className={inputClass} value={config.audioFormat} onChange={(event) => update('audioFormat', event.target.value)}>
              {SPEECH_FORMATS.map(([value, label]) => (
                <option key={value} value={value}>{label}</option>
              ))}
            </select>
          </Field>
          <Field label="默认音频语速">
            <BlurNumber testId="audio-speed" value={config.audioSpeed} min={0.25} max={4} step={0.05} normalise={speedOnBlur} onCommit={(text) => update('audioSpeed', text)} />
          </Field>
        </div>
        <Field label="默认音频指令">
          <textarea rows={2} className={inputClass} placeholder="例如：自然、温暖、适合旁白。" value={config.audioInstructions} onChange={(event) => update('audioInstructions', event.target.value)} />
        </Field>
        <Field label="系统提示词">
          <textarea rows={4} className={inputClass} placeholder="例如：你是一位擅长电影感写实摄影的视觉导演。" value={config.systemPrompt} onChange={(event) => update('systemPrompt', event.target.value)} />
        </Field>
      </section>
    </div>
  );
}
