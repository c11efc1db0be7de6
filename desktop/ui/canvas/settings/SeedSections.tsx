import { SEED_MAX } from './presets';
import { CommitInput, Section, Toggle } from './SettingsControls';

export interface FieldProps {
  values: Record<string, string | undefined>;
  onChange(field: string, value: string): void;
}

export function SeedSection({ values, onChange }: FieldProps) {
  const locked = values.seedLocked === 'true';
  return (
    <Section title="锁定种子(跨镜一致)">
      <Toggle label="锁定种子(跨镜一致)" hint="固定随机种子,同参数复现同一结果——角色/场景锁定后跨镜不变脸" checked={locked} onChange={(on) => onChange('seedLocked', on ? 'true' : 'false')} />
      {locked && (
        <div className="flex items-center gap-2 text-xs">
          <span>种子</span>
          <CommitInput
            label="种子"
            placeholder="0 - 2147483647"
            value={values.seed ?? ''}
            onCommit={(text) => {
              const whole = Math.trunc(Number(text));
              onChange('seed', text.trim() === '' || !Number.isFinite(whole) ? '' : String(Math.min(SEED_MAX, Math.max(0, whole))));
            }}
          />
          <button type="button" title="随机一个种子" aria-label="随机一个种子" onClick={() => onChange('seed', String(Math.floor(Math.random() * SEED_MAX)))}>
            🎲
          </button>
        </div>
      )}
    </Section>
  );
}

export function NegativePromptSection({ values, onChange }: FieldProps) {
  return (
    <Section title="负面词(反向提示)">
      <span className="text-[11px] text-[var(--ic-muted)]">描述不希望出现的内容,留空则不启用</span>
      <textarea
        rows={2}
        aria-label="负面词(反向提示)"
        placeholder="模糊, 变形, 多余手指, 水印, 文字"
        className="max-h-24 min-h-10 resize-y rounded border border-[var(--ic-node-border)] bg-transparent p-1.5 text-xs"
        value={values.negativePrompt ?? ''}
        onChange={(e) => onChange('negativePrompt', e.target.value)}
      />
    </Section>
  );
}
