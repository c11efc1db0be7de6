import type { ModelLimits } from '../ai/types';
import { fitSeconds } from '../generation/video/values';
import { COMFY_DURATIONS, SEEDANCE_DURATIONS, SEEDANCE_RATIOS, SEEDANCE_RESOLUTIONS, STANDARD_DURATIONS, VIDEO_RATIOS, type Choice } from './presets';

const PORTRAIT = new Set(['9:16', '2:3', '3:4']);
const LABEL_RATIOS = ['16:9', '9:16', '1:1', '4:3', '3:4'];
const DIMENSIONS = /^(\d+)x(\d+)$/;

/** The frame a stored size stands for in the generic form. */
export function genericFrame(size: string | undefined): string {
  const text = (size ?? '').trim();
  if (text === 'auto' || DIMENSIONS.test(text)) return text;
  return PORTRAIT.has(text) ? '720x1280' : '1280x720';
}

const ratioValue = (ratio: string) => {
  const [a, b] = ratio.split(':').map(Number);
  return a / b;
};

/** The nearest common ratio within 0.12 of the frame's proportion, else the frame itself. */
export function frameRatioLabel(frame: string): string {
  const match = DIMENSIONS.exec(frame);
  if (!match) return frame;
  const wanted = Number(match[1]) / Number(match[2]);
  let best: string | null = null;
  for (const ratio of LABEL_RATIOS) {
    const distance = Math.abs(ratioValue(ratio) - wanted);
    if (distance <= 0.12 && (best === null || distance < Math.abs(ratioValue(best) - wanted))) best = ratio;
  }
  return best ?? frame;
}

/** The resolution number a `vquality` stands for: low and 480p give 480; 720p, auto, high and medium 720. */
export function resolutionNumber(vquality: string | undefined): string {
  const text = (vquality ?? '').trim().toLowerCase();
  if (text === 'low' || text === '480p') return '480';
  if (text === '' || ['720p', 'auto', 'high', 'medium'].includes(text)) return '720';
  return text.replace(/p$/, '');
}

export function resolutionLabel(resolution: string): string {
  const text = resolution.trim();
  if (/k$/i.test(text)) return text.toUpperCase();
  return /p$/i.test(text) ? text : `${text}p`;
}

export function resolutionOptions(limits: ModelLimits | undefined): Choice[] {
  const listed = limits?.resolutions?.length ? limits.resolutions : ['720p', '480p'];
  return listed.map((r) => ({ value: r.trim().toLowerCase().replace(/p$/, ''), label: resolutionLabel(r) }));
}

export function durationOptions(limits: ModelLimits | undefined, model: string): { seconds: number[]; free: boolean } {
  const listed = (limits?.durations ?? []).filter((d) => Number.isInteger(d) && d > 0);
  if (listed.length > 0) return { seconds: [...new Set(listed)].sort((a, b) => a - b), free: false };
  const min = limits?.min_seconds ?? 1;
  const max = limits?.max_seconds ?? 20;
  const base = model.toLowerCase().includes('comfyh3') ? COMFY_DURATIONS : STANDARD_DURATIONS;
  const seconds = [...new Set([...base, min, max])].filter((s) => s >= min && s <= max).sort((a, b) => a - b);
  return { seconds, free: true };
}

export function ratioChoices(limits: ModelLimits | undefined): Choice[] {
  const allowed = limits?.aspect_ratios ?? [];
  return VIDEO_RATIOS.filter((r) => r.value === 'auto' || allowed.length === 0 || allowed.includes(r.value));
}

const even = (value: number) => Math.max(2, Math.round(value / 2) * 2);

/** A generic frame for a ratio at a resolution: landscape and square keep the height, portrait the width. */
export function sizeFromRatio(ratio: string, resolution: string, defaultResolution = false): string {
  const named = defaultResolution ? ({ '2k': 1440, '4k': 2160 } as Record<string, number>)[resolution.toLowerCase()] : undefined;
  const number = named ?? Number(resolution);
  const base = Number.isFinite(number) && number > 0 ? number : 720;
  const [a, b] = ratio.split(':').map(Number);
  return a >= b ? `${even((base * a) / b)}x${even(base)}` : `${even(base)}x${even((base * b) / a)}`;
}

export interface VideoValues {
  vquality?: string;
  videoSeconds?: string;
  size?: string;
  videoScene?: string;
}

/** The generic form's corrections; empty when the values already fit the limits. */
export function correctGenericVideo(limits: ModelLimits | undefined, values: VideoValues): Partial<Record<keyof VideoValues, string>> {
  const patch: Partial<Record<keyof VideoValues, string>> = {};
  const options = resolutionOptions(limits);
  const current = resolutionNumber(values.vquality);
  if (!options.some((o) => o.value === current)) {
    patch.vquality = limits?.default_resolution ? limits.default_resolution.trim().toLowerCase().replace(/p$/, '') : options[0].value;
  }
  const seconds = Math.trunc(Number(values.videoSeconds));
  if (limits && Number.isFinite(seconds) && values.videoSeconds !== undefined && values.videoSeconds !== '') {
    const fitted = fitSeconds(seconds, limits);
    if (fitted !== seconds) patch.videoSeconds = String(fitted);
  }
  const ratios = limits?.aspect_ratios ?? [];
  const size = values.size ?? '';
  if (ratios.length > 0 && size !== '' && size !== 'auto') {
    const frame = genericFrame(size);
    if (!ratios.includes(frameRatioLabel(frame)) && !ratios.includes(size)) patch.size = 'auto';
  }
  if (limits?.scenes?.length && values.videoScene && !limits.scenes.includes(values.videoScene)) patch.videoScene = 'auto';
  return patch;
}

/** A new resolution rewrites a chosen ratio's size for it. */
export function sizeForResolution(size: string | undefined, resolution: string, defaultResolution = false): string | null {
  const frame = genericFrame(size);
  if (frame === 'auto') return null;
  const ratio = frameRatioLabel(frame);
  return ratio.includes(':') ? sizeFromRatio(ratio, resolution, defaultResolution) : null;
}

export function seedanceOptions(limits: ModelLimits | undefined) {
  const resolutions = SEEDANCE_RESOLUTIONS.filter((r) => !limits?.resolutions?.length || limits.resolutions.includes(r));
  const ratios = SEEDANCE_RATIOS.filter((r) => r.value === 'adaptive' || !limits?.aspect_ratios?.length || limits.aspect_ratios.includes(r.value));
  const min = limits?.min_seconds ?? -1;
  const max = limits?.max_seconds ?? 15;
  const durations = SEEDANCE_DURATIONS.filter((d) => d === -1 || (d >= min && d <= max));
  return { resolutions, ratios, durations: [...durations], max, soundAvailable: limits?.audio !== false };
}
