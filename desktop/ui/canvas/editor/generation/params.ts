import { modelCapability } from '../../ai/models';
import type { AiConfig, Capability } from '../../ai/types';
import type { CanvasNode } from '../../documents/types';
import { SEED_MAX } from '../../settings/presets';

export type GenerationMode = 'image' | 'video' | 'audio' | 'text';

export const BUILTIN_DEFAULTS: Record<GenerationMode, Record<string, string>> = {
  image: { size: '1:1', quality: 'auto', background: '', count: '1' },
  text: { reasoningEffort: 'auto' },
  video: { seconds: '6', vscene: 'auto', vquality: '720', generateAudio: 'true', watermark: 'false', count: '1' },
  audio: { audioVoice: 'alloy', audioFormat: 'mp3', audioSpeed: '1' },
};

export const REASONING_CHOICES = [
  { value: 'auto', label: '自动' },
  { value: 'low', label: '低' },
  { value: 'medium', label: '中' },
  { value: 'high', label: '高' },
  { value: 'xhigh', label: '极高' },
];
export const SPEED_PRESETS = ['0.75', '1', '1.25', '1.5'];

const MODES = new Set<string>(['image', 'video', 'audio', 'text']);

export function modeOf(node: CanvasNode): GenerationMode {
  if (MODES.has(node.type)) return node.type as GenerationMode;
  const mode = node.metadata.generationMode;
  return typeof mode === 'string' && MODES.has(mode) ? (mode as GenerationMode) : 'image';
}

/** Whole part of the absolute value, 1…15; anything invalid is 1. */
export function normaliseCount(value: unknown): number {
  const whole = Math.trunc(Math.abs(Number(value)));
  return Number.isFinite(whole) && whole >= 1 ? Math.min(15, whole) : 1;
}

/** Unset when empty or invalid, else its whole part within 0…2147483647. */
export function normaliseSeed(value: unknown): number | undefined {
  if (value === undefined || value === null || String(value).trim() === '') return undefined;
  const whole = Math.trunc(Number(value));
  return Number.isFinite(whole) ? Math.min(SEED_MAX, Math.max(0, whole)) : undefined;
}

/** Parameter key → the global configuration field that backs it. */
const GLOBAL_FIELDS: Record<string, keyof AiConfig> = {
  reasoningEffort: 'reasoningEffort',
  quality: 'quality',
  size: 'size',
  background: 'background',
  seconds: 'videoSeconds',
  vscene: 'videoScene',
  vquality: 'vquality',
  generateAudio: 'videoGenerateAudio',
  watermark: 'videoWatermark',
  audioVoice: 'audioVoice',
  audioFormat: 'audioFormat',
  audioSpeed: 'audioSpeed',
  audioInstructions: 'audioInstructions',
  count: 'count',
  seed: 'seed',
  negativePrompt: 'negativePrompt',
};
const MODEL_FIELDS: Record<GenerationMode, keyof AiConfig> = { image: 'imageModel', video: 'videoModel', text: 'textModel', audio: 'audioModel' };

const present = (value: unknown): value is string | number | boolean => value !== undefined && value !== null && value !== '';

export interface NodeGeneration {
  prompt?: string;
  paramsOverride?: Record<string, unknown>;
}

/** A media or text node's own generation settings (its prompt and the values it overrides). */
export const generationOf = (metadata: Record<string, unknown>): NodeGeneration =>
  metadata.generation && typeof metadata.generation === 'object' ? (metadata.generation as NodeGeneration) : {};

/** The node's own values: its metadata with the `generation.paramsOverride` keys on top. */
export function ownValues(node: CanvasNode): Record<string, unknown> {
  return { ...node.metadata, ...(generationOf(node.metadata).paramsOverride ?? {}) };
}

export interface EffectiveParams {
  model: string;
  count: number;
  seed?: number;
  [key: string]: string | number | undefined;
}

/**
 * Key by key: the node's own value, else the global one, else the mode's default set (a canvas's
 * `generationDefaults` replace the built-in set). Count and seed are normalised here only.
 */
export function effectiveParams(mode: GenerationMode, node: CanvasNode, config: AiConfig, canvasDefaults?: Record<string, Record<string, unknown>>): EffectiveParams {
  const own = ownValues(node);
  const defaults = (canvasDefaults?.[mode] as Record<string, unknown> | undefined) ?? BUILTIN_DEFAULTS[mode];
  const params: Record<string, string | number | undefined> = {};
  for (const [key, field] of Object.entries(GLOBAL_FIELDS)) {
    const global = key === 'count' && mode === 'image' ? config.canvasImageCountV2 : config[field];
    const value = [own[key], global, defaults[key]].find(present);
    if (value !== undefined) params[key] = String(value);
  }
  const capability: Capability = mode;
  const ownModel = typeof own.model === 'string' && own.model && modelCapability(config, own.model) === capability ? own.model : '';
  const globalModel = String(config[MODEL_FIELDS[mode]] ?? '');
  return { ...params, model: ownModel || globalModel || String(defaults.model ?? ''), count: normaliseCount(params.count), seed: normaliseSeed(params.seed) };
}

/** The effective parameters as the texts the settings panels show. */
export const paramTexts = (params: EffectiveParams): Record<string, string> =>
  Object.fromEntries(Object.entries(params).flatMap(([key, value]) => (value === undefined ? [] : [[key, String(value)]])));

/** The configuration a request reads, with the effective parameters in the fields that back them. */
export function configWithParams(config: AiConfig, mode: GenerationMode, params: EffectiveParams): AiConfig {
  const next: Record<string, unknown> = { ...config, [MODEL_FIELDS[mode]]: params.model };
  for (const [key, field] of Object.entries(GLOBAL_FIELDS)) {
    const value = params[key];
    if (value !== undefined) next[field] = String(value);
  }
  return next as unknown as AiConfig;
}
