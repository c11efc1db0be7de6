import type { ModelLimits } from './types';

const SECONDS_4_TO_15 = Array.from({ length: 12 }, (_, index) => index + 4);

/** Limits known for families of models; the first row whose key the model's match key contains wins. */
const BUILT_IN_LIMITS: Array<[string, ModelLimits]> = [
  [
    'minimaxh3',
    {
      min_seconds: 4,
      max_seconds: 15,
      durations: SECONDS_4_TO_15,
      resolutions: ['768P', '2K'],
      default_resolution: '768P',
      resolution_token: true,
    },
  ],
  ['qwenimage', { max_px: 4194304 }],
  [
    'hailuo23',
    {
      min_seconds: 6,
      max_seconds: 10,
      durations: [6, 10],
      resolutions: ['768P', '1080P'],
      default_resolution: '768P',
      resolution_token: true,
      sizing: 'none',
      scenes: ['t2v', 'i2v'],
      max_ref: 1,
      audio: false,
    },
  ],
];

/** The name after the last "::", lower case, letters and digits only. */
export function modelMatchKey(model: string): string {
  const at = model.lastIndexOf('::');
  const name = at < 0 ? model : model.slice(at + 2);
  return name.toLowerCase().replace(/[^a-z0-9]/g, '');
}

export function builtInLimits(model: string): ModelLimits | undefined {
  const key = modelMatchKey(model);
  return BUILT_IN_LIMITS.find(([marker]) => key.includes(marker))?.[1];
}

/** An entry's own limits with the built-in row laid over them. */
export function mergedLimits(model: string, own: ModelLimits | undefined): ModelLimits {
  return { ...(own ?? {}), ...(builtInLimits(model) ?? {}) };
}
