import { fetchDevice, fetchDeviceBlob } from '../../../shell/api';
import { dataUrlBlob } from '../../../shared/dataUrl';
import { channelScript, isPlatformChannel, resolveChannel, resolveRequestConfig, type RequestConfig } from '../../ai/models';
import type { AiConfig } from '../../ai/types';
import { channelUrl } from '../channelUrl';
import { deviceFileId, referenceDataUrl } from '../deviceRefs';
import { ProviderHttpError, videoErrorText } from '../errors';
import { referenceFile } from '../imageRequests';
import { providerJson, sendProviderRequest } from '../providerFetch';
import { runModelScript } from '../scripts/runModelScript';
import { scriptVideo } from '../scripts/results';
import { wait } from '../wait';
import { unwrapAnswer, videoUrlOf } from './answers';
import { platformVideoUrl } from './platformVideo';
import { seedanceTaskRequest, type SeedanceReference } from './seedanceRequest';
import { resolutionName, videoBoolean, videoSeconds, videoSize } from './values';

/** A reference video or audio clip; `blob` when its bytes are already in hand. */
export interface MediaReference {
  url: string;
  storageKey?: string;
  type?: string;
  bytes?: number;
  width?: number;
  height?: number;
  durationMs?: number;
  blob?: Blob;
}

export interface VideoReferences {
  /** Data URLs, `file:` keys or addresses. */
  images?: string[];
  videos?: MediaReference[];
  audio?: MediaReference[];
}

export interface VideoTask {
  id: string;
  provider: 'platform' | 'plugin' | 'openai' | 'seedance';
  model: string;
}

export type VideoResult = { blob: Blob } | { url: string; mimeType: 'video/mp4' };
export type PollState = { state: 'completed'; result: VideoResult } | { state: 'failed'; error: string } | { state: 'pending' };

export const VIDEO_POLL_MS = 2500;
export const SEEDANCE_POLL_MS = 5000;
export const VIDEO_POLLS = 120;
const MAX_OPENAI_REFERENCES = 7;
const EXPIRED_TEXT = '视频任务已失效，请重新生成';

// Finished platform and script results for the life of the page. Kept as written: a reload
// loses them, and the task then reads as expired.
const finished = new Map<string, VideoResult>();

function cacheResult(result: VideoResult, provider: 'platform' | 'plugin', model: string): VideoTask {
  const id = crypto.randomUUID();
  finished.set(id, result);
  return { id, provider, model };
}

const record = (value: unknown): Record<string, unknown> => (value && typeof value === 'object' ? (value as Record<string, unknown>) : {});
const errorMessage = (answer: Record<string, unknown>): string => {
  const error = answer.error;
  if (typeof error === 'string') return error;
  const message = record(error).message;
  return typeof message === 'string' ? message : '';
};

/** A result address as bytes; a JSON error body fails, any other failed download keeps the address. */
async function fetchResult(url: string, signal?: AbortSignal): Promise<VideoResult> {
  let reply: Response;
  try {
    reply = await fetchDevice(url, { signal });
  } catch (error) {
    if (signal?.aborted) throw error;
    return { url, mimeType: 'video/mp4' };
  }
  if ((reply.headers.get('content-type') ?? '').includes('json')) {
    const answer = record(await reply.json().catch(() => ({})));
    if (typeof answer.code === 'number' && answer.code !== 0) throw new Error((typeof answer.msg === 'string' && answer.msg) || '视频下载失败');
    if (errorMessage(answer)) throw new Error(errorMessage(answer));
  }
  if (!reply.ok) return { url, mimeType: 'video/mp4' };
  return { blob: await reply.blob() };
}

function checkChannel(config: RequestConfig, needsModel: boolean): void {
  if (needsModel && !config.model) throw new Error('请先配置视频模型');
  if (!config.baseUrl.trim()) throw new Error('请先配置 Base URL');
  if (!config.apiKey.trim()) throw new Error('请先配置 API Key');
}

async function scriptTask(all: AiConfig, config: RequestConfig, id: string, script: string, prompt: string, images: string[], signal?: AbortSignal) {
  checkChannel(config, false);
  const inline: string[] = [];
  for (const image of images) inline.push(await referenceDataUrl(image, signal));
  const value = await runModelScript(
    {
      capability: 'video',
      script,
      model: config.model,
      channelName: resolveChannel(all, id).name,
      baseUrl: config.baseUrl,
      apiKey: config.apiKey,
      reasoningEffort: config.reasoningEffort,
      prompt,
      images: inline,
      params: {
        seconds: videoSeconds(config.videoSeconds),
        size: videoSize(config.size),
        resolution: resolutionName(config.vquality),
        ratio: config.size,
        generateAudio: videoBoolean(config.videoGenerateAudio, true),
        watermark: videoBoolean(config.videoWatermark, false),
      },
    },
    { signal },
  );
  const result = scriptVideo(value);
  return cacheResult('blob' in result ? result : { url: result.url, mimeType: 'video/mp4' }, 'plugin', id);
}

/** Bytes behind a reference the provider cannot fetch itself: device files, data and blob: URLs. */
async function mediaBytes(reference: MediaReference, signal?: AbortSignal): Promise<Blob | undefined> {
  if (reference.blob) return reference.blob;
  const key = reference.storageKey?.startsWith('file:') ? reference.storageKey : '';
  const source = reference.url.startsWith('file:') || deviceFileId(reference.url) ? reference.url : key;
  try {
    if (source) return await fetchDeviceBlob(source, signal);
    if (reference.url.startsWith('data:')) return dataUrlBlob(reference.url);
    if (reference.url.startsWith('blob:')) return await (await fetch(reference.url)).blob();
  } catch (error) {
    if (signal?.aborted) throw error;
    throw new Error('读取本地资产失败');
  }
  return undefined;
}

// References are read one at a time: a 200 MiB clip is never held next to another.
async function seedanceReferences(items: MediaReference[], signal?: AbortSignal): Promise<SeedanceReference[]> {
  const out: SeedanceReference[] = [];
  for (const item of items) {
    const blob = /^(https?:|asset:)\/\//i.test(item.url) ? undefined : await mediaBytes(item, signal);
    out.push({ ...item, url: blob ? undefined : item.url, blob });
  }
  return out;
}

async function seedanceTask(config: RequestConfig, id: string, prompt: string, refs: VideoReferences, signal?: AbortSignal): Promise<VideoTask> {
  const images = await seedanceReferences((refs.images ?? []).map((url) => ({ url })), signal);
  const request = await seedanceTaskRequest(config, prompt, images, await seedanceReferences(refs.videos ?? [], signal), await seedanceReferences(refs.audio ?? [], signal));
  try {
    const answer = unwrapAnswer(await providerJson(request, signal), 'Seedance 接口没有返回任务');
    if (!answer.id) throw new Error('Seedance 接口没有返回任务 ID');
    return { id: String(answer.id), provider: 'seedance', model: id };
  } catch (error) {
    throw new Error(videoErrorText(error, 'Seedance 任务创建失败'), { cause: error });
  }
}

async function openAiTask(config: RequestConfig, id: string, prompt: string, images: string[], signal?: AbortSignal): Promise<VideoTask> {
  const form = new FormData();
  form.append('model', config.model);
  form.append('prompt', prompt);
  form.append('seconds', String(videoSeconds(config.videoSeconds)));
  const size = videoSize(config.size);
  if (size) form.append('size', size);
  form.append('resolution_name', resolutionName(config.vquality));
  form.append('preset', 'normal');
  const scene = String(config.videoScene ?? '').trim();
  if (scene && scene !== 'auto') form.append('mode', scene);
  for (const image of images.slice(0, MAX_OPENAI_REFERENCES)) {
    form.append('input_reference[]', referenceFile({ dataUrl: await referenceDataUrl(image, signal) }, 'reference.png'));
  }
  try {
    const request = { url: channelUrl(config.baseUrl, '/videos'), init: { method: 'POST' as const, headers: { Authorization: `Bearer ${config.apiKey}` }, body: form } };
    const answer = unwrapAnswer(await providerJson(request, signal), '接口没有返回视频任务');
    if (!answer.id) throw new Error('视频接口没有返回任务 ID');
    return { id: String(answer.id), provider: 'openai', model: id };
  } catch (error) {
    throw new Error(videoErrorText(error, '视频任务创建失败'), { cause: error });
  }
}

/** Creates a video task on the channel serving `modelId` (the default video model when empty). */
export async function createVideoTask(all: AiConfig, modelId: string, prompt: string, refs: VideoReferences = {}, signal?: AbortSignal): Promise<VideoTask> {
  const id = modelId.trim() || all.videoModel;
  const config = resolveRequestConfig(all, id);
  const images = refs.images ?? [];
  if (isPlatformChannel(config)) {
    const url = await platformVideoUrl(all, config, id, prompt, images, signal);
    return cacheResult(await fetchResult(url, signal), 'platform', id);
  }
  const script = channelScript(all, id);
  if (script) return scriptTask(all, config, id, script, prompt, images, signal);
  checkChannel(config, true);
  if (config.apiFormat === 'gemini') throw new Error('Gemini 调用格式暂不支持视频生成，请使用 OpenAI 格式渠道');
  if (config.apiFormat === 'ark') return seedanceTask(config, id, prompt, refs, signal);
  if (refs.videos?.length || refs.audio?.length) {
    throw new Error('当前视频接口不支持参考视频或参考音频，请切换到 Seedance 2.0 / 火山 Agent Plan 模型，或移除参考资产');
  }
  return openAiTask(config, id, prompt, images, signal);
}

async function queryOpenAi(config: RequestConfig, task: VideoTask, signal?: AbortSignal): Promise<PollState> {
  const base = channelUrl(config.baseUrl, `/videos/${task.id}`);
  const headers = { Authorization: `Bearer ${config.apiKey}` };
  const answer = unwrapAnswer(await providerJson({ url: base, init: { method: 'GET', headers } }, signal), '接口没有返回视频任务');
  const url = videoUrlOf(answer);
  if (url) return { state: 'completed', result: await fetchResult(url, signal) };
  if (answer.status === 'completed') {
    const reply = await sendProviderRequest({ url: `${base}/content`, init: { method: 'GET', headers } }, signal);
    if ((reply.headers.get('content-type') ?? '').includes('json')) throw new ProviderHttpError(reply.status, await reply.text());
    return { state: 'completed', result: { blob: await reply.blob() } };
  }
  if (answer.status === 'failed' || answer.status === 'cancelled') return { state: 'failed', error: errorMessage(answer) || '视频生成失败' };
  return { state: 'pending' };
}

async function querySeedance(config: RequestConfig, task: VideoTask, signal?: AbortSignal): Promise<PollState> {
  const url = channelUrl(config.baseUrl, `/contents/generations/tasks/${encodeURIComponent(task.id)}`);
  const answer = unwrapAnswer(await providerJson({ url, init: { method: 'GET', headers: { Authorization: `Bearer ${config.apiKey}` } } }, signal), 'Seedance 接口没有返回任务');
  const video = videoUrlOf(answer);
  if (video) return { state: 'completed', result: await fetchResult(video, signal) };
  const status = answer.status;
  if (status === 'succeeded' || status === 'completed') return { state: 'failed', error: 'Seedance 任务成功但没有返回视频 URL' };
  if (status === 'failed' || status === 'cancelled' || status === 'expired') {
    return { state: 'failed', error: errorMessage(answer) || `Seedance ${status === 'expired' ? '视频生成超时' : '视频生成失败'}` };
  }
  return { state: 'pending' };
}

/** One look at a task: its cached result, or the provider's answer. */
export async function queryVideoTask(all: AiConfig, task: VideoTask, signal?: AbortSignal): Promise<PollState> {
  if (task.provider === 'platform' || task.provider === 'plugin') {
    const result = finished.get(task.id);
    return result ? { state: 'completed', result } : { state: 'failed', error: EXPIRED_TEXT };
  }
  const config = resolveRequestConfig(all, task.model);
  checkChannel(config, true);
  if (config.apiFormat === 'gemini') throw new Error('Gemini 调用格式暂不支持视频生成，请使用 OpenAI 格式渠道');
  const seedance = task.provider === 'seedance';
  try {
    return await (seedance ? querySeedance(config, task, signal) : queryOpenAi(config, task, signal));
  } catch (error) {
    throw new Error(videoErrorText(error, seedance ? 'Seedance 任务查询失败' : '视频任务查询失败'), { cause: error });
  }
}

/** Creates the task and polls it until it ends: 120 looks, 2.5 s apart (5 s for Seedance). */
export async function generateVideo(all: AiConfig, modelId: string, prompt: string, refs: VideoReferences = {}, signal?: AbortSignal): Promise<VideoResult> {
  const task = await createVideoTask(all, modelId, prompt, refs, signal);
  const seedance = task.provider === 'seedance';
  for (let poll = 0; poll < VIDEO_POLLS; poll += 1) {
    if (poll > 0) await wait(seedance ? SEEDANCE_POLL_MS : VIDEO_POLL_MS, signal);
    const state = await queryVideoTask(all, task, signal);
    if (state.state === 'completed') return state.result;
    if (state.state === 'failed') throw new Error(state.error);
  }
  throw new Error(`${seedance ? 'Seedance ' : ''}视频生成超时，请稍后重试`);
}
