import { SPEED_PRESETS } from '../editor/generation/params';
import { SPEECH_FORMATS, SPEECH_VOICES } from '../generation/speechValues';
import type { FieldProps } from './SeedSections';
import { CommitInput, panelGuard, Pills, Section } from './SettingsControls';
import { typedSpeed } from './speechOptions';

const selectClass = 'rounded border border-[var(--ic-node-border)] bg-[var(--ic-toolbar-panel)] px-1.5 py-0.5 text-xs text-[var(--ic-text)]';
const options = (list: Array<[string, string]>) => list.map(([value, label]) => <option key={value} value={value}>{label}</option>);

/** A speech generation's settings: voice, format, speed (presets or typed) and instructions. */
export function AudioSettingsPanel({ values, onChange }: FieldProps) {
  const speed = values.audioSpeed || '1';
  return (
    <div {...panelGuard} data-testid="audio-settings" className="flex flex-col gap-3 text-[var(--ic-text)]">
      <Section title="音色">
        <select aria-label="音色" className={selectClass} value={values.audioVoice || 'alloy'} onChange={(e) => onChange('audioVoice', e.target.value)}>
          {options(SPEECH_VOICES)}
        </select>
      </Section>
      <Section title="格式">
        <select aria-label="格式" className={selectClass} value={values.audioFormat || 'mp3'} onChange={(e) => onChange('audioFormat', e.target.value)}>
          {options(SPEECH_FORMATS)}
        </select>
      </Section>
      <Section title="语速">
        <Pills options={SPEED_PRESETS.map((s) => ({ value: s, label: `${s}x` }))} value={speed} onPick={(v) => onChange('audioSpeed', v)} testId="audio-speed-presets" />
        <CommitInput
          label="语速"
          testId="audio-speed-input"
          value={speed}
          onCommit={(text) => {
            const next = typedSpeed(text);
            if (next !== null) onChange('audioSpeed', next);
          }}
        />
      </Section>
      <Section title="指令">
        <textarea
          rows={2}
          aria-label="指令"
          placeholder="例如：自然、温暖、适合旁白。"
          className="max-h-24 min-h-10 resize-y rounded border border-[var(--ic-node-border)] bg-transparent p-1.5 text-xs"
          value={values.audioInstructions ?? ''}
          onChange={(e) => onChange('audioInstructions', e.target.value)}
        />
      </Section>
    </div>
  );
}
