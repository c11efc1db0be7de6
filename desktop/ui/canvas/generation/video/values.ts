import type { ModelLimits } from '../../ai/types';

const PORTRAIT_RATIOS = new Set(['9:16', '2:3', '3:4']);
const PLATFORM_RATIOS = ['16:9', '9:16', '1:1', '4:3', '3:4', '3:2', '2:3', '21:9'];
const DIMENSIONS = /^(\d+)\s*[xX×]\s*(\d+)$/;

export function videoSeconds(value: unknown): number {
  const seconds = Math.trunc(Number(value));
  if (!seconds) return 6;
  return Math.min(20, Math.max(1, seconds));
}

/** Size for OpenAI-format and platform requests; undefined sends none. */
export function videoSize(value: unknown): string | undefined {
  const text = String(value ?? '').trim();
  if (text === 'auto') return undefined;
  if (DIMENSIONS.test(text)) return text;
  return PORTRAIT_RATIOS.has(text) ? '720x1280' : '1280x720';
}

export function resolutionName(value: unknown): string {
  const text = String(value ?? '').trim().toLowerCase();
  if (text === 'low') return '480p';
  if (text === 'auto' || text === 'high' || text === 'medium') return '720p';
  return `${text.replace(/p$/, '') || '720'}p`;
}

/** The first of `candidates` nearest to the ratio of "WxH". */
export function nearestRatio(width: number, height: number, candidates: string[]): string {
  const wanted = width / height;
  const value = (ratio: string) => {
    const [a, b] = ratio.split(':').map(Number);
    return a / b;
  };
  return candidates.reduce((best, candidate) =>
    Math.abs(value(candidate) - wanted) < Math.abs(value(best) - wanted) ? candidate : best,
  );
}

export function platformAspectRatio(value: unknown): string | undefined {
  const text = String(value ?? '').trim();
  if (/^\d+(\.\d+)?:\d+(\.\d+)?$/.test(text)) return text;
  const dimensions = DIMENSIONS.exec(text);
  return dimensions ? nearestRatio(Number(dimensions[1]), Number(dimensions[2]), PLATFORM_RATIOS) : undefined;
}

export function videoBoolean(value: unknown, fallback: boolean): boolean {
  if (value === 'true' || value === true) return true;
  if (value === 'false' || value === false) return false;
  return fallback;
}

/** Seconds fitted to a model's limits: a listed duration, else within its bounds. */
export function fitSeconds(seconds: number, limits: ModelLimits): number {
  if (limits.durations?.length) return limits.durations.includes(seconds) ? seconds : limits.durations[0];
  return Math.min(limits.max_seconds ?? 20, Math.max(limits.min_seconds ?? 1, seconds));
}

const withoutP = (text: string) => text.toLowerCase().replace(/p$/, '');

function requestedResolution(vquality: unknown): string {
  const text = String(vquality ?? '').trim().toLowerCase();
  if (text === '480p' || text === 'low') return '480';
  if (['720p', 'auto', 'high', 'medium'].includes(text)) return '720';
  return withoutP(text);
}

/** The platform's resolution and whether the size may still be sent. */
export function platformResolution(vquality: unknown, limits: ModelLimits): { resolution: string; sendSize: boolean } {
  const token = limits.resolution_token === true;
  if (limits.default_resolution) {
    const wanted = requestedResolution(vquality);
    const listed = (limits.resolutions ?? []).some((entry) => withoutP(entry) === wanted);
    const chosen = listed ? wanted : withoutP(limits.default_resolution);
    const resolution = chosen.endsWith('k') && token ? chosen.toUpperCase() : `${chosen}${token ? 'P' : 'p'}`;
    return { resolution, sendSize: listed };
  }
  if (token) {
    const text = String(vquality ?? '').toLowerCase();
    return { resolution: text.includes('2k') ? '2K' : text.includes('1080') ? '1080P' : '768P', sendSize: true };
  }
  return { resolution: resolutionName(vquality), sendSize: true };
}
