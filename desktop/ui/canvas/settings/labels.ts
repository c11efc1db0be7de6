import { IMAGE_PRESETS, QUALITY_OPTIONS, SEEDANCE_RATIOS, VIDEO_FRAMES } from './presets';
import { genericFrame, resolutionLabel, resolutionNumber } from './videoOptions';

/** Short texts that node summaries and studios show for chosen values. */
export const settingsLabels = {
  quality: (value: string): string => QUALITY_OPTIONS.find((q) => q.value === value)?.label ?? value,
  imageSize: (value: string): string => IMAGE_PRESETS.find((p) => p.size === value || p.value === value)?.label ?? value,
  videoResolution: (vquality: string): string => resolutionLabel(resolutionNumber(vquality)),
  videoSize: (size: string): string => {
    if (size === 'adaptive' || size === 'auto') return '自适应';
    const seedance = SEEDANCE_RATIOS.find((r) => r.value === size);
    if (seedance) return seedance.label;
    const frame = genericFrame(size);
    return VIDEO_FRAMES.find((f) => f.value === frame)?.label ?? frame;
  },
  seconds: (value: string): string => (value === '-1' ? '智能' : value === '' ? '6s' : `${value}s`),
};
