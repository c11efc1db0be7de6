// "调整": the workbench's model and generation settings, which are the global configuration itself.
import { useAiConfig, useAiConfigStore } from '../ai/configStore';
import { ModelPicker } from '../ai/ModelPicker';
import { modelLimits, resolveChannel } from '../ai/models';
import type { AiConfig } from '../ai/types';
import { ImageSettingsPanel } from '../settings/ImageSettingsPanel';
import { VideoSettingsPanel } from '../settings/VideoSettingsPanel';
import { MOST_IMAGES } from './slots';

const update = (field: string, value: string) => useAiConfigStore.getState().updateConfig(field as keyof AiConfig, value as never);

export function WorkbenchSettings({ kind }: { kind: 'image' | 'video' }) {
  const config = useAiConfig();
  const modelField = kind === 'image' ? 'imageModel' : 'videoModel';
  const model = config[modelField];
  const limits = model ? modelLimits(config, model) : undefined;
  const values = config as unknown as Record<string, string | undefined>;
  return (
    <div data-testid={`${kind}-workbench-settings`} className="flex flex-col gap-3 rounded-lg border border-border p-3">
      <ModelPicker config={config} value={model} capability={kind} onChange={(id) => update(modelField, id)} testId={`${kind}-model-picker`} />
      {kind === 'image' ? (
        <ImageSettingsPanel values={values} onChange={update} limits={limits} showTitle={false} mostImages={MOST_IMAGES} />
      ) : (
        <VideoSettingsPanel values={values} onChange={update} limits={limits} seedance={!!model && resolveChannel(config, model).apiFormat === 'ark'} model={model} showTitle={false} />
      )}
    </div>
  );
}
