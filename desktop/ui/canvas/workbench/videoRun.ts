// What a video workbench run sends and keeps: the settings fitted for the record, and the check of
// the reference videos before any task is made.
import type { AiConfig, ModelLimits } from '../ai/types';
import { videoProblem, type ReferenceMedia } from '../generation/video/seedance';
import { videoBoolean } from '../generation/video/values';
import { resolutionNumber } from '../settings/videoOptions';
import type { VideoRecordConfig } from './videoRecords';

export const VIDEO_RULES_TEXT = '参考视频需为 mp4/mov，H.264/H.265，FPS 24-60；含真人人脸资产请使用火山授权 asset:// 资产。';

/** "-1" (the model chooses) is kept; anything else is a whole number of seconds from 1 to 20, 6 when unset. */
export function recordSeconds(value: string): string {
  if (value.trim() === '-1') return '-1';
  const seconds = Math.trunc(Number(value));
  return String(seconds ? Math.min(20, Math.max(1, seconds)) : 6);
}

/** The global settings as a run records them; a model that takes no size gets none. */
export function videoRunConfig(ai: AiConfig, limits: ModelLimits): VideoRecordConfig {
  return {
    model: ai.model,
    videoModel: ai.videoModel,
    size: limits.sizing === 'none' ? '' : ai.size,
    vquality: resolutionNumber(ai.vquality),
    videoSeconds: recordSeconds(ai.videoSeconds),
    videoGenerateAudio: String(videoBoolean(ai.videoGenerateAudio, true)),
    videoWatermark: String(videoBoolean(ai.videoWatermark, false)),
  };
}

/** The refusal for the first reference video that breaks a rule, else null. */
export function referenceVideoRefusal(videos: readonly ReferenceMedia[]): string | null {
  for (const [index, video] of videos.entries()) {
    const problem = videoProblem(video, `视频${index + 1}`);
    if (problem) return `${problem}。${VIDEO_RULES_TEXT}`;
  }
  return null;
}
