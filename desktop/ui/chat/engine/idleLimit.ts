// How long a run may stay silent before it is given up.
import type { ToolStep } from './types';
import { isRecord } from './types';

export const IDLE_MS = 105_000;
export const VIDEO_IDLE_MS = 915_000;
export const IMAGE_MS_PER_PROMPT = 300_000;
export const IMAGE_EXTRA_MS = 15_000;

/** Distinct non-blank prompts of image args; malformed args count 1. */
export function promptCount(args: unknown): number {
  if (!isRecord(args)) return 1;
  const { prompt, prompts } = args;
  if (prompt !== undefined && typeof prompt !== 'string') return 1;
  if (prompts !== undefined && (!Array.isArray(prompts) || prompts.some((p) => typeof p !== 'string'))) return 1;
  const all = [prompt as string | undefined, ...((prompts as string[] | undefined) ?? [])];
  const distinct = new Set(all.filter((p): p is string => typeof p === 'string' && p.trim() !== ''));
  return Math.max(1, distinct.size);
}

export function idleLimit(tools: readonly ToolStep[] | undefined): number {
  let limit = IDLE_MS;
  for (const step of tools ?? []) {
    if (step.status !== 'running') continue;
    if (step.name === 'video_generate') limit = Math.max(limit, VIDEO_IDLE_MS);
    else if (step.name === 'image_generate') limit = Math.max(limit, IMAGE_MS_PER_PROMPT * promptCount(step.args) + IMAGE_EXTRA_MS);
  }
  return limit;
}
