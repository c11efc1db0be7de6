// What the node panels share: the model with its mode's settings, and the run / stop button.
import { ModelPicker } from '../../ai/ModelPicker';
import { modelLimits, resolveChannel } from '../../ai/models';
import type { AiConfig } from '../../ai/types';
import { AudioSettingsPanel } from '../../settings/AudioSettingsPanel';
import { ImageSettingsPanel } from '../../settings/ImageSettingsPanel';
import { TextSettingsPanel } from '../../settings/TextSettingsPanel';
import { VideoSettingsPanel } from '../../settings/VideoSettingsPanel';
import type { GenerationMode } from '../generation/params';
import { nodeVideoField, videoValues } from './videoFields';

interface ModelSettingsProps {
  config: AiConfig;
  mode: GenerationMode;
  model: string;
  values: Record<string, string | undefined>;
  /** What applies where the node sets nothing (text and audio show it). */
  inherited: Record<string, string | undefined>;
  onChange(field: string, value: string): void;
  testId: string;
}

/** The model picker and the mode's settings; image and video within that model's limits. */
export function ModelSettings({ config, mode, model, values, inherited, onChange, testId }: ModelSettingsProps) {
  const limits = model ? modelLimits(config, model) : undefined;
  return (
    <>
      <ModelPicker config={config} value={model} capability={mode} onChange={(id) => onChange('model', id)} testId={testId} />
      {mode === 'image' && <ImageSettingsPanel values={values} onChange={onChange} limits={limits} showTitle={false} />}
      {mode === 'video' && (
        <VideoSettingsPanel
          values={videoValues(values)}
          onChange={(field, value) => onChange(nodeVideoField(field), value)}
          limits={limits}
          seedance={!!model && resolveChannel(config, model).apiFormat === 'ark'}
          model={model}
          showTitle={false}
        />
      )}
      {mode === 'text' && <TextSettingsPanel values={{ ...inherited, ...values }} onChange={onChange} />}
      {mode === 'audio' && <AudioSettingsPanel values={{ ...inherited, ...values }} onChange={onChange} />}
    </>
  );
}

/** "停止" while the node runs, otherwise the button that starts it. */
export function RunButton({ running, disabled, label, onRun, onStop }: { running: boolean; disabled: boolean; label: string; onRun(): void; onStop(): void }) {
  if (running) {
    return (
      <button type="button" className="rounded-md border border-[var(--ic-node-border)] px-3 py-1.5 text-sm" onClick={onStop}>
        停止
      </button>
    );
  }
  return (
    <button type="button" disabled={disabled} className="rounded-md bg-[var(--ic-primary)] px-3 py-1.5 text-sm text-white disabled:opacity-50" onClick={onRun}>
      {label}
    </button>
  );
}
