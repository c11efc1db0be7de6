import { DEFAULT_CHANNEL_ID, DEFAULT_CHANNEL_NAME, DEFAULT_MODEL_IDS, PLATFORM_BASE_URL, defaultBaseUrl } from './defaults';
import { mergedLimits } from './limits';
import type { AiConfig, ApiFormat, Capability, Channel, ChannelModel, ModelLimits } from './types';

const SEPARATOR = '::';

const CAPABILITY_WORDS: Array<[Capability, string[]]> = [
  ['video', ['seedance', 'video', 'sora', 'veo', 'kling', 'wan', 'hailuo']],
  ['audio', ['audio', 'tts', 'speech', 'voice', 'music', 'sound']],
  [
    'image',
    ['seedream', 'gpt-image', 'image', 'dall-e', 'dalle', 'imagen', 'flux', 'sdxl', 'stable-diffusion', 'midjourney'],
  ],
];

export function guessCapability(name: string): Capability {
  const lower = name.toLowerCase();
  return CAPABILITY_WORDS.find(([, words]) => words.some((word) => lower.includes(word)))?.[0] ?? 'text';
}

export const qualifyModelId = (channelId: string, name: string): string => `${channelId}${SEPARATOR}${name.trim()}`;

export function splitModelId(id: string): { channelId: string; model: string } | null {
  const at = id.indexOf(SEPARATOR);
  return at < 0 ? null : { channelId: id.slice(0, at), model: id.slice(at + SEPARATOR.length) };
}

export const bareModelName = (id: string): string => splitModelId(id)?.model ?? id;

export const isPlatformChannel = (channel: Pick<Channel, 'baseUrl'> | undefined): boolean =>
  channel?.baseUrl.trim() === PLATFORM_BASE_URL;

export function normalizeApiFormat(format: unknown): ApiFormat {
  return format === 'gemini' || format === 'ark' ? format : 'openai';
}

export function findChannelModel(config: AiConfig, id: string): { channel: Channel; model: ChannelModel } | null {
  const split = splitModelId(id);
  const channels = split ? config.channels.filter((channel) => channel.id === split.channelId) : config.channels;
  const name = split ? split.model : id;
  for (const channel of channels) {
    const model = channel.models.find((entry) => entry.name === name);
    if (model) return { channel, model };
  }
  return null;
}

export function modelDisplayLabel(config: AiConfig, id: string): string {
  const split = splitModelId(id);
  if (!split) return id;
  const channel = config.channels.find((entry) => entry.id === split.channelId);
  if (!channel) return split.model;
  const model = channel.models.find((entry) => entry.name === split.model);
  return `${model?.label || split.model}（${channel.name}）`;
}

export const modelCapability = (config: AiConfig, id: string): Capability | undefined =>
  findChannelModel(config, id)?.model.capability;

export function modelLimits(config: AiConfig, id: string): ModelLimits {
  const model = findChannelModel(config, id)?.model;
  return mergedLimits(id, model?.limits);
}

export function maxReferenceImages(config: AiConfig, id: string): number | undefined {
  const max = modelLimits(config, id).max_ref;
  return typeof max === 'number' && max >= 0 ? max : undefined;
}

export const supportsFirstLastFrame = (config: AiConfig, id: string): boolean =>
  modelLimits(config, id).scenes?.includes('flf2v') ?? false;

export function modelsForCapability(config: AiConfig, capability?: Capability): string[] {
  if (!capability) return config.models;
  return config.channels.flatMap((channel) =>
    channel.models.filter((model) => model.capability === capability).map((model) => qualifyModelId(channel.id, model.name)),
  );
}

export const channelScript = (config: AiConfig, id: string): string =>
  findChannelModel(config, id)?.model.script?.trim() ?? '';

export function resolveChannel(config: AiConfig, id: string): Channel {
  const split = splitModelId(id);
  if (split) {
    const own = config.channels.find((channel) => channel.id === split.channelId);
    if (own) return own;
  } else {
    const holder = config.channels.find((channel) => channel.models.some((model) => model.name === id));
    if (holder) return holder;
  }
  if (config.channels[0]) return config.channels[0];
  const format = normalizeApiFormat(config.apiFormat);
  return {
    id: DEFAULT_CHANNEL_ID,
    name: DEFAULT_CHANNEL_NAME,
    baseUrl: config.baseUrl || defaultBaseUrl(format),
    apiKey: config.apiKey ?? '',
    apiFormat: format,
    models: config.models.map((model) => ({ name: bareModelName(model), capability: guessCapability(bareModelName(model)) })),
  };
}

export interface RequestConfig extends AiConfig {
  /** The bare model name. */
  model: string;
}

export function resolveRequestConfig(config: AiConfig, id?: string): RequestConfig {
  const chosen = id || config.model;
  const channel = resolveChannel(config, chosen);
  return { ...config, model: bareModelName(chosen), baseUrl: channel.baseUrl, apiKey: channel.apiKey, apiFormat: channel.apiFormat };
}

const DEFAULT_FIELD: Record<Capability, keyof AiConfig> = {
  image: 'imageModel',
  video: 'videoModel',
  text: 'textModel',
  audio: 'audioModel',
};

export function pickModelFor(config: AiConfig, candidate: string, capability?: Capability): string {
  if (!capability || modelCapability(config, candidate) === capability) return candidate;
  const fallback = config[DEFAULT_FIELD[capability]] as string;
  if (modelCapability(config, fallback) === capability) return fallback;
  return DEFAULT_MODEL_IDS[capability];
}

export function correctModelFor(config: AiConfig, candidate: string, capability: Capability): string | undefined {
  if (!candidate) return undefined;
  const current = modelCapability(config, candidate);
  if (!current || current === capability) return undefined;
  const fallback = config[DEFAULT_FIELD[capability]] as string;
  return modelCapability(config, fallback) === capability ? fallback : undefined;
}

export function normalizeModelRef(reference: string, channels: Channel[]): string {
  if (!reference) return '';
  const split = splitModelId(reference);
  if (split) {
    const channel = channels.find((entry) => entry.id === split.channelId);
    return channel?.models.some((model) => model.name === split.model) ? reference : '';
  }
  const holder = channels.find((channel) => channel.models.some((model) => model.name === reference));
  return holder ? qualifyModelId(holder.id, reference) : reference;
}

export function isAiConfigReady(config: AiConfig, id: string): boolean {
  if (!id) return false;
  const channel = resolveChannel(config, id);
  if (isPlatformChannel(channel)) return true;
  return !!channel.baseUrl.trim() && !!channel.apiKey.trim();
}
