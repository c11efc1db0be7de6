import type { ModelLimits } from '../ai/types';

const FALLBACK = ['720p', '480p'];

/** The resolutions a video model offers; 720p and 480p when it names none. */
export const resolutionsOf = (limits: ModelLimits | undefined): string[] => (limits?.resolutions?.length ? limits.resolutions : FALLBACK);

/** After a model change: keep the resolution when offered, else the model's default, else its first. */
export function resolutionAfterModelChange(current: string, limits: ModelLimits | undefined): string {
  const offered = resolutionsOf(limits);
  if (offered.includes(current)) return current;
  return limits?.default_resolution && offered.includes(limits.default_resolution) ? limits.default_resolution : offered[0];
}
