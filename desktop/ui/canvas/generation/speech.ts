import { fetchDevice } from '../../shell/api';
import { deviceUrl } from '../../shell/api/deviceUrl';
import { channelScript, isPlatformChannel, resolveChannel, resolveRequestConfig, type RequestConfig } from '../ai/models';
import type { AiConfig } from '../ai/types';
import { dataUrlBlob } from '../../shared/dataUrl';
import { runModelScript } from './scripts/runModelScript';
import { scriptAudioSource } from './scripts/results';
import { channelUrl } from './channelUrl';
import { providerErrorText } from './errors';
import { sendProviderRequest } from './providerFetch';
import { speechFormat, speechMime, speechSpeed, speechVoice } from './speechValues';

const FAILED_TEXT = '音频生成失败';

function speechBody(config: RequestConfig, text: string) {
  const instructions = (config.audioInstructions ?? '').trim();
  return {
    model: config.model,
    input: text,
    voice: speechVoice(config.audioVoice),
    response_format: speechFormat(config.audioFormat),
    speed: speechSpeed(config.audioSpeed),
    ...(instructions ? { instructions } : {}),
  };
}

/** Audio bytes typed as audio; a JSON answer is a failure in disguise. */
async function audioOf(reply: Response, format: string): Promise<Blob> {
  const type = reply.headers.get('content-type') ?? '';
  if (type.includes('json')) {
    const answer = (await reply.json().catch(() => ({}))) as { code?: unknown; msg?: unknown; error?: { message?: unknown } };
    if (typeof answer.code === 'number' && answer.code !== 0) throw new Error(typeof answer.msg === 'string' && answer.msg ? answer.msg : FAILED_TEXT);
    throw new Error(typeof answer.error?.message === 'string' && answer.error.message ? answer.error.message : FAILED_TEXT);
  }
  const blob = await reply.blob();
  return blob.type.startsWith('audio/') ? blob : new Blob([blob], { type: speechMime(format) });
}

async function platformSpeech(config: RequestConfig, text: string, format: string, signal?: AbortSignal): Promise<Blob> {
  const reply = await fetchDevice(deviceUrl('/api/audio/speech'), {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(speechBody(config, text)),
    signal,
  });
  if (!reply.ok) {
    const failure = (await reply.json().catch(() => ({}))) as { error?: unknown };
    throw new Error(typeof failure.error === 'string' && failure.error ? failure.error : `HTTP ${reply.status}`);
  }
  return audioOf(reply, format);
}

function checkProvider(config: RequestConfig): void {
  if (!config.model) throw new Error('请先配置音频模型');
  if (!config.baseUrl.trim()) throw new Error('请先配置 Base URL');
  if (!config.apiKey.trim()) throw new Error('请先配置 API Key');
  if (config.apiFormat === 'gemini') throw new Error('Gemini 调用格式暂不支持音频生成，请使用 OpenAI 格式渠道');
}

/** Speech for a platform or OpenAI-/Ark-format channel (call scripts take their own path). */
export async function generateSpeech(config: RequestConfig, text: string, signal?: AbortSignal): Promise<Blob> {
  const format = speechFormat(config.audioFormat);
  // the request configuration carries the serving channel's base: the platform marks itself there
  if (isPlatformChannel(config)) return platformSpeech(config, text, format, signal);
  checkProvider(config);
  try {
    const reply = await sendProviderRequest(
      {
        url: channelUrl(config.baseUrl, '/audio/speech'),
        init: {
          method: 'POST',
          headers: { Authorization: `Bearer ${config.apiKey}`, 'Content-Type': 'application/json' },
          body: JSON.stringify(speechBody(config, text)),
        },
      },
      signal,
    );
    return await audioOf(reply, format);
  } catch (error) {
    throw new Error(providerErrorText(error, FAILED_TEXT), { cause: error });
  }
}


const typedAudio = (blob: Blob, format: string): Blob =>
  blob.type.startsWith('audio/') ? blob : new Blob([blob], { type: speechMime(format) });

/** Audio bytes from a script's answer: bytes, a data or http(s) URL, or base64 text of the format. */
async function scriptAudio(value: unknown, format: string, signal?: AbortSignal): Promise<Blob> {
  const source = scriptAudioSource(value);
  if ('blob' in source) return typedAudio(source.blob, format);
  if ('base64' in source) return dataUrlBlob(`data:${speechMime(format)};base64,${source.base64}`);
  if (source.fetch.startsWith('data:')) return typedAudio(dataUrlBlob(source.fetch), format);
  const reply = await sendProviderRequest({ url: source.fetch, init: { method: 'GET', headers: {} } }, signal);
  return typedAudio(await reply.blob(), format);
}

async function scriptSpeech(all: AiConfig, config: RequestConfig, modelId: string, script: string, text: string, signal?: AbortSignal): Promise<Blob> {
  if (!config.model) throw new Error('请先配置音频模型');
  if (!config.baseUrl.trim()) throw new Error('请先配置 Base URL');
  if (!config.apiKey.trim()) throw new Error('请先配置 API Key');
  const format = speechFormat(config.audioFormat);
  const value = await runModelScript(
    {
      capability: 'audio',
      script,
      model: config.model,
      channelName: resolveChannel(all, modelId).name,
      baseUrl: config.baseUrl,
      apiKey: config.apiKey,
      prompt: text,
      params: {
        voice: speechVoice(config.audioVoice),
        format,
        speed: String(speechSpeed(config.audioSpeed)),
        instructions: (config.audioInstructions ?? '').trim(),
      },
    },
    { signal },
  );
  try {
    return await scriptAudio(value, format, signal);
  } catch (error) {
    throw new Error(providerErrorText(error, FAILED_TEXT), { cause: error });
  }
}

/** Speech from the model serving `modelId` (the default audio model when empty), call scripts included. */
export function speechFor(all: AiConfig, modelId: string, text: string, signal?: AbortSignal): Promise<Blob> {
  const id = modelId.trim() || all.audioModel;
  const config = resolveRequestConfig(all, id);
  const script = isPlatformChannel(config) ? '' : channelScript(all, id);
  return script ? scriptSpeech(all, config, id, script, text, signal) : generateSpeech(config, text, signal);
}
