import { channelScript, isPlatformChannel, modelLimits, resolveChannel, resolveRequestConfig, type RequestConfig } from '../ai/models';
import type { AiConfig } from '../ai/types';
import { referenceDataUrl, toDeviceFileRef } from './deviceRefs';
import type { GeneratedImage } from './imageAnswer';
import { editProviderImages, generateProviderImages } from './imageGeneration';
import type { ReferenceImage } from './imageRequests';
import { normalizeImageSize } from './imageSize';
import { imageBackground, imageCount, imageQuality } from './imageValues';
import { numberedReferencePrompt, withSystemPrompt } from './prompts';
import { platformImages } from './platformImages';
import { runModelScript } from './scripts/runModelScript';
import { scriptImages } from './scripts/results';

/** An image reference as the caller holds it: a data URL, a `file:` key or an address. */
export interface ImageReference {
  url: string;
  name?: string;
  type?: string;
}

async function platformPath(all: AiConfig, config: RequestConfig, modelId: string, prompt: string, references: ImageReference[], signal?: AbortSignal) {
  const count = imageCount(config.count);
  const size = normalizeImageSize(config.size, imageQuality(config.quality), modelLimits(all, modelId));
  const params: Record<string, unknown> = { ...(count > 0 ? { n: count } : {}), ...(size ? { size } : {}) };
  if (references.length) {
    params.images = [];
    // one at a time: each may be an upload
    for (const reference of references) (params.images as string[]).push(await toDeviceFileRef(reference.url, signal));
    params.scene = 'image_edit';
  }
  return platformImages(config.model, withSystemPrompt(prompt, config.systemPrompt), params, signal);
}

async function scriptPath(all: AiConfig, config: RequestConfig, modelId: string, script: string, prompt: string, images: string[], signal?: AbortSignal) {
  const background = imageBackground(config.background);
  const value = await runModelScript(
    {
      capability: 'image',
      script,
      model: config.model,
      channelName: resolveChannel(all, modelId).name,
      baseUrl: config.baseUrl,
      apiKey: config.apiKey,
      systemPrompt: config.systemPrompt,
      reasoningEffort: config.reasoningEffort,
      prompt: withSystemPrompt(prompt, config.systemPrompt),
      images,
      params: { size: config.size, quality: config.quality, count: config.count, ...(background ? { background } : {}) },
    },
    { signal },
  );
  return scriptImages(value);
}

const asDataUrls = (references: ImageReference[], signal?: AbortSignal): Promise<ReferenceImage[]> =>
  references.reduce<Promise<ReferenceImage[]>>(
    async (done, reference) => [...(await done), { name: reference.name, type: reference.type, dataUrl: await referenceDataUrl(reference.url, signal) }],
    Promise.resolve([]),
  );

/** Images from a prompt with the model serving `modelId` (the default image model when empty). */
export function generateImages(all: AiConfig, modelId: string, prompt: string, signal?: AbortSignal): Promise<GeneratedImage[]> {
  const id = modelId || all.imageModel;
  const config = resolveRequestConfig(all, id);
  if (isPlatformChannel(config)) return platformPath(all, config, id, prompt, [], signal);
  const script = channelScript(all, id);
  if (script) return scriptPath(all, config, id, script, prompt, [], signal);
  return generateProviderImages(all, config, prompt, id, signal);
}

/** Images edited from references (and an optional mask); providers receive bytes, never device addresses. */
export async function editImages(
  all: AiConfig,
  modelId: string,
  prompt: string,
  references: ImageReference[],
  mask?: ImageReference,
  signal?: AbortSignal,
): Promise<GeneratedImage[]> {
  const id = modelId || all.imageModel;
  const config = resolveRequestConfig(all, id);
  if (isPlatformChannel(config)) return platformPath(all, config, id, prompt, references, signal);
  const inline = await asDataUrls(references, signal);
  const script = channelScript(all, id);
  if (script) {
    const numbered = numberedReferencePrompt(prompt, references.length);
    return scriptPath(all, config, id, script, numbered, inline.map((reference) => reference.dataUrl), signal);
  }
  const maskImage = mask ? (await asDataUrls([mask], signal))[0] : undefined;
  return editProviderImages(all, config, prompt, id, inline, maskImage, signal);
}
