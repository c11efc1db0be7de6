import { REASONING_CHOICES } from '../editor/generation/params';
import type { FieldProps } from './SeedSections';
import { panelGuard, Pills, Section } from './SettingsControls';

/** A text generation's settings: the reasoning effort. */
export function TextSettingsPanel({ values, onChange }: FieldProps) {
  return (
    <div {...panelGuard} data-testid="text-settings" className="flex flex-col gap-3 text-[var(--ic-text)]">
      <Section title="推理强度">
        <Pills options={REASONING_CHOICES} value={values.reasoningEffort || 'auto'} onPick={(v) => onChange('reasoningEffort', v)} testId="reasoning-effort" />
      </Section>
    </div>
  );
}
