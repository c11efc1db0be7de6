import type { ModelLimits } from '../ai/types';
import { seedanceDuration, seedanceRatio, seedanceResolution } from '../generation/video/seedance';
import { videoBoolean } from '../generation/video/values';
import { SEEDANCE_FRAMES } from './presets';
import { NegativePromptSection, SeedSection, type FieldProps } from './SeedSections';
import { CommitInput, panelGuard, Pills, Section, Toggle, useCorrection } from './SettingsControls';
import { correctGenericVideo, durationOptions, frameRatioLabel, genericFrame, ratioChoices, resolutionNumber, resolutionOptions, seedanceOptions, sizeForResolution, sizeFromRatio } from './videoOptions';

export interface VideoSettingsPanelProps extends FieldProps {
  limits: ModelLimits | undefined;
  /** The video model's channel speaks the Ark protocol: the Seedance form. */
  seedance: boolean;
  model: string;
  showTitle?: boolean;
}

const SCENES = [
  { value: 'auto', label: '自动' },
  { value: 't2v', label: '纯文生' },
  { value: 'i2v', label: '作为首帧' },
  { value: 'r2v', label: '作为参考' },
];

function GenericVideoForm({ values, onChange, limits, model }: Omit<VideoSettingsPanelProps, 'seedance' | 'showTitle'>) {
  const byName = !!limits?.default_resolution;
  const resolution = resolutionNumber(values.vquality);
  const frame = genericFrame(values.size || 'auto');
  const ratio = frame === 'auto' ? 'auto' : frameRatioLabel(frame);
  const durations = durationOptions(limits, model);
  useCorrection(correctGenericVideo(limits, values), onChange);
  const pickResolution = (value: string) => {
    onChange('vquality', value);
    const size = sizeForResolution(values.size, value, byName);
    if (size && size !== values.size) onChange('size', size);
  };
  return (
    <>
      <Section title="清晰度">
        <Pills options={resolutionOptions(limits)} value={resolution} onPick={pickResolution} testId="video-resolution" />
        {!byName && (
          <div className="flex items-center gap-1 text-xs">
            <CommitInput label="清晰度" testId="video-resolution-input" value={resolution} onCommit={(t) => t.trim() && pickResolution(t.trim().toLowerCase().replace(/p$/, ''))} />
            <span>p</span>
          </div>
        )}
      </Section>
      {limits?.sizing === 'none' ? (
        <Section title="尺寸">
          <span className="text-xs text-[var(--ic-muted)]">该模型画面比例由模型自动决定,无需设置。</span>
        </Section>
      ) : (
        <Section title="比例">
          <div className="grid grid-cols-3 gap-1.5" data-testid="video-ratios">
            {ratioChoices(limits).map((choice) => {
              const size = choice.value === 'auto' ? 'auto' : sizeFromRatio(choice.value, resolution, byName);
              return (
                <button
                  key={choice.value}
                  type="button"
                  data-ratio={choice.value}
                  aria-pressed={ratio === choice.value}
                  className={`flex flex-col items-center rounded border px-1 py-1 text-[11px] ${ratio === choice.value ? 'border-[var(--ic-text)]' : 'border-[var(--ic-node-border)]'}`}
                  onClick={() => onChange('size', size)}
                >
                  <span>{choice.label}</span>
                  <span className="text-[var(--ic-muted)]">{size === 'auto' ? '自适应' : size}</span>
                </button>
              );
            })}
          </div>
        </Section>
      )}
      <Section title="秒数">
        <Pills options={durations.seconds.map((s) => ({ value: String(s), label: `${s}s` }))} value={values.videoSeconds || '6'} onPick={(v) => onChange('videoSeconds', v)} testId="video-seconds" />
        {durations.free && (
          <CommitInput
            label="秒数"
            value={values.videoSeconds || '6'}
            onCommit={(t) => {
              const whole = Math.trunc(Number(t));
              if (Number.isFinite(whole)) onChange('videoSeconds', String(Math.min(limits?.max_seconds ?? 20, Math.max(limits?.min_seconds ?? 1, whole))));
            }}
          />
        )}
      </Section>
      {!!limits?.scenes?.length && (
        <Section title="参考图用途">
          <Pills options={SCENES.filter((s) => limits.scenes!.includes(s.value))} value={values.videoScene || 'auto'} onPick={(v) => onChange('videoScene', v)} />
        </Section>
      )}
    </>
  );
}

function SeedanceForm({ values, onChange, limits }: Omit<VideoSettingsPanelProps, 'seedance' | 'showTitle' | 'model'>) {
  const options = seedanceOptions(limits);
  const resolution = seedanceResolution(values.vquality);
  const ratio = seedanceRatio(values.size, false);
  const duration = seedanceDuration(values.videoSeconds);
  const sound = options.soundAvailable && videoBoolean(values.videoGenerateAudio, true);
  const watermark = videoBoolean(values.videoWatermark, false);
  return (
    <>
      <Section title="分辨率">
        <Pills options={options.resolutions.map((r) => ({ value: r, label: r }))} value={resolution} onPick={(v) => onChange('vquality', v)} testId="seedance-resolution" />
      </Section>
      <Section title="比例">
        <div className="grid grid-cols-4 gap-1.5" data-testid="seedance-ratios">
          {options.ratios.map((choice) => (
            <button
              key={choice.value}
              type="button"
              data-ratio={choice.value}
              aria-pressed={ratio === choice.value}
              className={`flex flex-col items-center rounded border px-1 py-1 text-[11px] ${ratio === choice.value ? 'border-[var(--ic-text)]' : 'border-[var(--ic-node-border)]'}`}
              onClick={() => onChange('size', choice.value)}
            >
              <span>{choice.label}</span>
              <span className="text-[var(--ic-muted)]">{choice.value === 'adaptive' ? 'adaptive' : SEEDANCE_FRAMES[resolution]?.[choice.value]}</span>
            </button>
          ))}
        </div>
      </Section>
      <Section title="时长">
        <Pills options={options.durations.map((d) => ({ value: String(d), label: d === -1 ? '智能' : `${d}s` }))} value={String(duration)} onPick={(v) => onChange('videoSeconds', v)} />
        <CommitInput
          label="时长"
          value={String(duration)}
          onCommit={(t) => {
            const whole = Math.trunc(Number(t));
            if (Number.isFinite(whole)) onChange('videoSeconds', String(Math.min(options.max, Math.max(-1, whole))));
          }}
        />
      </Section>
      <Section title="输出">
        <Toggle label="生成声音" checked={sound} disabled={!options.soundAvailable} onChange={(on) => onChange('videoGenerateAudio', on ? 'true' : 'false')} />
        <Toggle label="添加水印" checked={watermark} onChange={(on) => onChange('videoWatermark', on ? 'true' : 'false')} />
      </Section>
    </>
  );
}

export function VideoSettingsPanel({ showTitle = true, seedance, ...props }: VideoSettingsPanelProps) {
  return (
    <div {...panelGuard} data-testid={seedance ? 'seedance-settings' : 'video-settings'} className="flex w-72 flex-col gap-3 text-[var(--ic-text)]">
      {showTitle && <h3 className="text-sm font-medium">视频设置</h3>}
      {seedance ? <SeedanceForm values={props.values} onChange={props.onChange} limits={props.limits} /> : <GenericVideoForm {...props} />}
      <SeedSection values={props.values} onChange={props.onChange} />
      <NegativePromptSection values={props.values} onChange={props.onChange} />
    </div>
  );
}
