import { api, fileRawUrl } from '../../../shell/api';
import { modelLimits, type RequestConfig } from '../../ai/models';
import type { AiConfig } from '../../ai/types';
import { referenceDataUrl, toDeviceFileRef } from '../deviceRefs';
import { wait } from '../wait';
import { padForPlatform } from './padding';
import { fitSeconds, platformAspectRatio, platformResolution, videoSeconds, videoSize } from './values';

export const PLATFORM_VIDEO_POLL_MS = 2500;
export const PLATFORM_VIDEO_POLLS = 720;
const FAILED_TEXT = '平台视频生成失败';

export interface PlatformVideoOps {
  create(record: Record<string, unknown>): Promise<unknown>;
  list(): Promise<unknown>;
}

const deviceOps: PlatformVideoOps = {
  create: (record) => api.createGeneration(record),
  list: () => api.listGenerations('video'),
};

const text = (value: unknown): string => (typeof value === 'string' ? value : '');
const listOf = (reply: unknown): Array<Record<string, unknown>> => {
  if (Array.isArray(reply)) return reply;
  const items = (reply as { items?: unknown } | null)?.items;
  return Array.isArray(items) ? items : [];
};

function resultUrl(result: unknown): string {
  const fields = (result && typeof result === 'object' ? result : {}) as Record<string, unknown>;
  const first = Array.isArray(fields.data) ? (fields.data[0] as { url?: unknown } | undefined) : undefined;
  const url = text(fields.video_url) || text(fields.url) || text(first?.url);
  return url.startsWith('file:') ? fileRawUrl(url.slice('file:'.length)) : url;
}

/** The platform's params: seconds, resolution, size and ratio, scene and references by the model's limits. */
async function platformParams(all: AiConfig, config: RequestConfig, modelId: string, images: string[], signal?: AbortSignal) {
  const limits = modelLimits(all, modelId);
  const { resolution, sendSize } = platformResolution(config.vquality, limits);
  const params: Record<string, unknown> = { seconds: fitSeconds(videoSeconds(config.videoSeconds), limits), resolution };
  if (limits.sizing !== 'none') {
    const size = sendSize ? videoSize(config.size) : undefined;
    const ratio = platformAspectRatio(config.size);
    if (size) params.size = size;
    if (ratio) params.aspect_ratio = ratio;
  }
  const scene = text(config.videoScene).trim();
  if (scene && scene !== 'auto' && (!limits.scenes || limits.scenes.includes(scene))) params.mode = scene;
  const kept = limits.max_ref ? images.slice(0, limits.max_ref) : images;
  const refs: string[] = [];
  for (const image of kept) refs.push(await toDeviceFileRef(await padForPlatform(await referenceDataUrl(image, signal)), signal));
  if (refs.length && params.mode === 'flf2v') params.images = refs;
  else if (refs.length) {
    params.input_reference = refs[0];
    if (refs.length > 1) params.images = refs.slice(1);
  }
  return params;
}

/** The device generates; the whole wait happens here. Answers the video's address. */
export async function platformVideoUrl(
  all: AiConfig,
  config: RequestConfig,
  modelId: string,
  prompt: string,
  images: string[],
  signal?: AbortSignal,
  ops: PlatformVideoOps = deviceOps,
): Promise<string> {
  const params = await platformParams(all, config, modelId, images, signal);
  const created = (await ops.create({ type: 'video', model: config.model, prompt, params })) as { id?: unknown } | null;
  const id = created?.id;
  if (id === undefined || id === null || id === '') throw new Error('平台未返回视频任务 id');
  for (let poll = 0; poll < PLATFORM_VIDEO_POLLS; poll += 1) {
    await wait(PLATFORM_VIDEO_POLL_MS, signal);
    // Kept as written: a failed list read counts as "not there yet", so it never reaches the
    // 48-in-a-row error limit, which only exceptions outside the list read would count (this
    // loop has none left): a device that stays unreachable runs to the 30-minute limit.
    const list = await ops.list().catch(() => []);
    const record = listOf(list).find((entry) => String(entry.id) === String(id));
    if (record?.status === 'failed') throw new Error(text(record.error_msg) || FAILED_TEXT);
    if (record?.status === 'success') {
      const url = resultUrl(record.result);
      if (!url) throw new Error(FAILED_TEXT);
      return url;
    }
  }
  throw new Error('平台视频生成超时，请稍后重试');
}
