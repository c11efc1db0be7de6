import type { ModelLimits } from '../ai/types';
import { IMAGE_PRESETS, presetBaseRatio, presetLevel, QUALITY_EDGES, QUALITY_OPTIONS, type Choice, type ImagePreset } from './presets';

export const PANEL_MOST_IMAGES = 15;
export const PANEL_QUICK_COUNTS = 10;

const hasLimits = (limits: ModelLimits | undefined): limits is ModelLimits => !!limits && Object.keys(limits).length > 0;

/** 1k = 1, 2k = 2, 4k = 4, any other value = 4, absent = no bound. */
export function maxLevel(maxRes: string | undefined): number {
  if (maxRes === undefined || maxRes === '') return Infinity;
  const text = maxRes.toLowerCase();
  return text === '1k' ? 1 : text === '2k' ? 2 : 4;
}

export const transparentSupported = (limits: ModelLimits | undefined): boolean => !hasLimits(limits) || limits.transparent === true;

export function countBounds(limits: ModelLimits | undefined, most = PANEL_MOST_IMAGES, quick = PANEL_QUICK_COUNTS) {
  const cap = limits?.max_n && limits.max_n > 0 ? limits.max_n : Infinity;
  return { most: Math.min(most, cap), quick: Math.min(quick, cap) };
}

export function qualityOptions(limits: ModelLimits | undefined): Choice[] {
  const max = limits?.max_px;
  return QUALITY_OPTIONS.filter((q) => q.value === 'auto' || !max || QUALITY_EDGES[q.value] ** 2 <= max);
}

export function sizePresets(limits: ModelLimits | undefined): ImagePreset[] {
  const level = maxLevel(limits?.max_res);
  const ratios = limits?.aspect_ratios ?? [];
  const max = limits?.max_px;
  return IMAGE_PRESETS.filter((p) => {
    if (p.value === 'auto') return true;
    if (presetLevel(p.value) > level) return false;
    if (ratios.length > 0 && !ratios.includes(presetBaseRatio(p.value))) return false;
    return !max || !p.frame || p.frame.width * p.frame.height <= max;
  });
}

export const findPreset = (size: string): ImagePreset | undefined => IMAGE_PRESETS.find((p) => p.size === size || p.value === size);

/** Whole number of the absolute value; 1 when 0 or not a number; kept from 1 to `most`. */
export function readCount(value: unknown, most: number): number {
  const whole = Math.trunc(Math.abs(Number(value)));
  return Math.min(most, Math.max(1, Number.isFinite(whole) && whole > 0 ? whole : 1));
}

export interface ImageValues {
  quality?: string;
  size?: string;
  background?: string;
  count?: string;
}

/** The writes that bring stored values within what the model allows; empty when nothing is off. */
export function correctImageValues(limits: ModelLimits | undefined, values: ImageValues, most = PANEL_MOST_IMAGES): Partial<Record<keyof ImageValues, string>> {
  const patch: Partial<Record<keyof ImageValues, string>> = {};
  if (values.background === 'transparent' && !transparentSupported(limits)) patch.background = '';
  const bound = countBounds(limits, most).most;
  if (Math.trunc(Math.abs(Number(values.count))) > bound) patch.count = String(bound);
  const size = values.size || 'auto';
  const preset = findPreset(size);
  if (preset && !sizePresets(limits).includes(preset)) patch.size = 'auto';
  const quality = values.quality || 'auto';
  if (!qualityOptions(limits).some((q) => q.value === quality)) patch.quality = 'auto';
  return patch;
}

/** The width and height the inputs show: a "WxH" size, else the preset's frame, else 1024 × 1024. */
export function shownDimensions(size: string): { width: number; height: number } {
  const match = /^(\d+)x(\d+)$/.exec(size);
  if (match) return { width: Number(match[1]), height: Number(match[2]) };
  const frame = findPreset(size)?.frame;
  return frame ? { width: frame.width, height: frame.height } : { width: 1024, height: 1024 };
}

const align = (value: number, on: boolean) => (on ? Math.ceil(value / 16) * 16 : value);

/** A typed dimension: at least 1, the whole number (else the shown value, else 1024), aligned up to 16 when on. */
export function commitDimension(typed: string, shown: number | undefined, aligned: boolean): number {
  const whole = Math.trunc(Number(typed));
  const value = typed.trim() !== '' && Number.isFinite(whole) ? whole : shown ?? 1024;
  return align(Math.max(1, value), aligned);
}

/** The size after typing one side; the other side is rounded the same way. */
export function sizeAfterTyping(size: string, side: 'width' | 'height', typed: string, aligned: boolean): string {
  const shown = shownDimensions(size);
  const next = { ...shown, [side]: commitDimension(typed, shown[side], aligned) };
  const other = side === 'width' ? 'height' : 'width';
  next[other] = align(Math.max(1, next[other]), aligned);
  return `${next.width}x${next.height}`;
}
