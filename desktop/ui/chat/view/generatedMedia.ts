// Which generated images a reply shows, which of them are candidates to choose from, and the
// placeholders of a generation still running.
import { isRecord, type ToolStep } from '../engine/types';

export const COLLAPSED_IMAGES = 4;

export const uniqueImages = (images: string[] | undefined): string[] => [...new Set((images ?? []).filter(Boolean))];

function record(value: unknown): Record<string, unknown> | null {
  if (isRecord(value)) return value;
  if (typeof value !== 'string') return null;
  try {
    const parsed = JSON.parse(value) as unknown;
    return isRecord(parsed) ? parsed : null;
  } catch {
    return null;
  }
}

/** True when a finished image generation offered its images as candidates. */
export function offersCandidates(tools: ToolStep[] | undefined): boolean {
  return (tools ?? []).some((step) => step.name === 'image_generate' && step.status === 'success' && record(step.result)?.candidates === true);
}

export const chooseCandidateText = (position: number, reference: string) => `用第${position}张 ${reference}`;

export interface GenerationProgress {
  images: string[];
  waiting: number;
}

/** The first running image generation that reports a total: images so far and tiles still to come. */
export function generationProgress(tools: ToolStep[] | undefined): GenerationProgress | null {
  for (const step of tools ?? []) {
    if (step.name !== 'image_generate' || step.status !== 'running' || !isRecord(step.progress)) continue;
    const total = step.progress.total;
    if (typeof total !== 'number' || total < 1) continue;
    const images = Array.isArray(step.progress.images) ? step.progress.images.filter((image): image is string => typeof image === 'string') : [];
    return { images, waiting: Math.max(0, Math.floor(total) - images.length) };
  }
  return null;
}
