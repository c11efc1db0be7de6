import { modelLimits, type RequestConfig } from '../ai/models';
import type { AiConfig } from '../ai/types';
import { providerErrorText, REQUEST_FAILED_TEXT } from './errors';
import { readGeminiImages } from './geminiAnswer';
import { readImageAnswer, type GeneratedImage } from './imageAnswer';
import { geminiImageRequest, imageGenerationRequest, openAiEditRequest, type ReferenceImage } from './imageRequests';
import { imageCount } from './imageValues';
import { numberedReferencePrompt, withSystemPrompt } from './prompts';
import { providerJson } from './providerFetch';

/** Every failure leaves as an error whose message is the user text. */
async function userFacing<T>(work: () => Promise<T>): Promise<T> {
  try {
    return await work();
  } catch (error) {
    throw new Error(providerErrorText(error, REQUEST_FAILED_TEXT), { cause: error });
  }
}

async function geminiImages(config: RequestConfig, prompt: string, references: string[], signal?: AbortSignal): Promise<GeneratedImage[]> {
  const runs = Array.from({ length: imageCount(config.count) }, () =>
    providerJson(geminiImageRequest(config, prompt, references), signal).then(readGeminiImages),
  );
  return (await Promise.all(runs)).flat();
}

/**
 * Images from a prompt on a Gemini-, Ark- or OpenAI-format channel. The platform channel and call
 * scripts go through their own paths.
 */
export function generateProviderImages(all: AiConfig, config: RequestConfig, prompt: string, modelId: string, signal?: AbortSignal): Promise<GeneratedImage[]> {
  return userFacing(async () => {
    if (config.apiFormat === 'gemini') return geminiImages(config, prompt, [], signal);
    const request = imageGenerationRequest(config, withSystemPrompt(prompt, config.systemPrompt), modelLimits(all, modelId));
    return readImageAnswer(await providerJson(request, signal));
  });
}

/** Images edited from references (data URLs: device addresses never reach a provider). */
export function editProviderImages(
  all: AiConfig,
  config: RequestConfig,
  prompt: string,
  modelId: string,
  references: ReferenceImage[],
  mask?: ReferenceImage,
  signal?: AbortSignal,
): Promise<GeneratedImage[]> {
  return userFacing(async () => {
    const numbered = numberedReferencePrompt(prompt, references.length);
    const limits = modelLimits(all, modelId);
    if (config.apiFormat === 'gemini') {
      if (mask) throw new Error('Gemini 调用格式暂不支持蒙版编辑');
      return geminiImages(config, numbered, references.map((reference) => reference.dataUrl), signal);
    }
    const full = withSystemPrompt(numbered, config.systemPrompt);
    if (config.apiFormat === 'ark') {
      if (mask) throw new Error('蒙版编辑暂不支持该模型，请使用其他渠道');
      const request = imageGenerationRequest(config, full, limits, references.map((reference) => reference.dataUrl));
      return readImageAnswer(await providerJson(request, signal));
    }
    return readImageAnswer(await providerJson(openAiEditRequest(config, full, references, mask, limits), signal));
  });
}
