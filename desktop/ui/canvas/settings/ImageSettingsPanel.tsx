import { useState } from 'react';
import type { ModelLimits } from '../ai/types';
import { correctImageValues, countBounds, findPreset, qualityOptions, readCount, shownDimensions, sizeAfterTyping, sizePresets, transparentSupported, PANEL_MOST_IMAGES, PANEL_QUICK_COUNTS } from './imageOptions';
import { NegativePromptSection, SeedSection, type FieldProps } from './SeedSections';
import { CommitInput, panelGuard, Pills, Section, Toggle, useCorrection } from './SettingsControls';

export interface ImageSettingsPanelProps extends FieldProps {
  limits: ModelLimits | undefined;
  showTitle?: boolean;
  mostImages?: number;
  quickCounts?: number;
}

function FrameIcon({ width, height }: { width: number; height: number }) {
  const scale = 18 / Math.max(width, height);
  return <span className="inline-block border border-current" style={{ width: width * scale, height: height * scale }} />;
}

export function ImageSettingsPanel({ values, onChange, limits, showTitle = true, mostImages = PANEL_MOST_IMAGES, quickCounts = PANEL_QUICK_COUNTS }: ImageSettingsPanelProps) {
  const [aligned, setAligned] = useState(true);
  const bounds = countBounds(limits, mostImages, quickCounts);
  const quality = values.quality || 'auto';
  const size = values.size || 'auto';
  const count = readCount(values.count, bounds.most);
  const transparent = values.background === 'transparent';
  const supported = transparentSupported(limits);
  const presets = sizePresets(limits);
  const current = findPreset(size);
  const shown = shownDimensions(size);
  useCorrection(correctImageValues(limits, values, mostImages), onChange);
  return (
    <div {...panelGuard} data-testid="image-settings" className="flex w-72 flex-col gap-3 text-[var(--ic-text)]">
      {showTitle && <h3 className="text-sm font-medium">图像设置</h3>}
      <Section title="质量">
        <Pills options={qualityOptions(limits)} value={quality} onPick={(v) => onChange('quality', v)} testId="image-quality" />
      </Section>
      <Section title="尺寸">
        <Toggle label="16倍数对齐" hint="输入完成后自动向上补成 16 的倍数" checked={aligned} onChange={setAligned} />
        <div className="flex items-center gap-2 text-xs">
          <span>W</span>
          <CommitInput label="W" testId="image-width" value={String(shown.width)} disabled={size === 'auto'} onCommit={(t) => onChange('size', sizeAfterTyping(size, 'width', t, aligned))} />
          <span>H</span>
          <CommitInput label="H" testId="image-height" value={String(shown.height)} disabled={size === 'auto'} onCommit={(t) => onChange('size', sizeAfterTyping(size, 'height', t, aligned))} />
        </div>
      </Section>
      <Section title="宽高比">
        <div className="grid grid-cols-4 gap-1.5" data-testid="image-presets">
          {presets.map((p) => (
            <button
              key={p.value}
              type="button"
              data-preset={p.value}
              aria-pressed={current === p}
              className={`flex flex-col items-center gap-1 rounded border px-1 py-1.5 text-[11px] ${current === p ? 'border-[var(--ic-text)]' : 'border-[var(--ic-node-border)]'}`}
              onClick={() => onChange('size', p.size)}
            >
              {p.frame ? <FrameIcon width={p.frame.width} height={p.frame.height} /> : <span className="h-[18px]" />}
              {p.label}
            </button>
          ))}
        </div>
      </Section>
      <Section title="透明背景">
        <Toggle
          label="透明背景"
          hint={supported ? '开启后生成无背景的透明图像(仅部分模型可用)' : '当前模型不支持透明背景'}
          checked={transparent && supported}
          disabled={!supported}
          onChange={(on) => onChange('background', on ? 'transparent' : '')}
        />
        <span className="text-[11px] text-[var(--ic-muted)]">{supported ? '开启后生成无背景的透明图像(仅部分模型可用)' : '当前模型不支持透明背景'}</span>
      </Section>
      <Section title="生成张数">
        <Pills options={Array.from({ length: bounds.quick }, (_, i) => ({ value: String(i + 1), label: `${i + 1} 张` }))} value={String(count)} onPick={(v) => onChange('count', v)} testId="image-count-pills" />
        <CommitInput label="生成张数" value={String(count)} onCommit={(t) => onChange('count', t.trim() === '' ? '1' : String(readCount(t, bounds.most)))} />
      </Section>
      <SeedSection values={values} onChange={onChange} />
      <NegativePromptSection values={values} onChange={onChange} />
    </div>
  );
}
