import { DEFAULT_CHANNEL_ID, DEFAULT_CHANNEL_NAME, DEFAULT_MODEL_IDS, defaultBaseUrl, defaultConfig, defaultWebdav } from './defaults';
import { bareModelName, guessCapability, normalizeApiFormat, normalizeModelRef, qualifyModelId } from './models';
import type { AiConfig, Capability, Channel, ChannelModel, WebdavConfig } from './types';

const CAPABILITIES = new Set<Capability>(['image', 'video', 'text', 'audio']);
const text = (value: unknown): string => (typeof value === 'string' ? value : '');
const asRecord = (value: unknown): Record<string, unknown> =>
  value && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : {};

/** Names or records to unique model entries; the capability is the given one or a guess. */
export function normalizeModelList(entries: unknown): ChannelModel[] {
  const seen = new Set<string>();
  const models: ChannelModel[] = [];
  for (const entry of Array.isArray(entries) ? entries : []) {
    const record = typeof entry === 'string' ? { name: entry } : asRecord(entry);
    const name = text(record.name).trim();
    if (!name || seen.has(name)) continue;
    seen.add(name);
    const given = record.capability as Capability;
    const model: ChannelModel = { name, capability: CAPABILITIES.has(given) ? given : guessCapability(name) };
    const script = text(record.script).trim();
    if (script) model.script = script;
    models.push(model);
  }
  return models;
}

export function normalizeChannel(value: unknown, fallback: { id?: string; name?: string } = {}): Channel {
  const record = asRecord(value);
  const apiFormat = normalizeApiFormat(record.apiFormat);
  return {
    id: text(record.id).trim() || fallback.id || crypto.randomUUID(),
    name: text(record.name).trim() || fallback.name || '新渠道',
    baseUrl: text(record.baseUrl).trim() || defaultBaseUrl(apiFormat),
    apiKey: text(record.apiKey),
    apiFormat,
    models: normalizeModelList(record.models),
  };
}

const fallbackOf = (position: number) =>
  position === 1
    ? { id: DEFAULT_CHANNEL_ID, name: DEFAULT_CHANNEL_NAME }
    : { id: `channel-${position}`, name: `渠道 ${position}` };

function legacyChannel(config: AiConfig): Channel {
  const apiFormat = normalizeApiFormat(config.apiFormat);
  const names = [config.model, config.imageModel, config.videoModel, config.textModel, config.audioModel].map(bareModelName);
  return {
    id: DEFAULT_CHANNEL_ID,
    name: DEFAULT_CHANNEL_NAME,
    baseUrl: text(config.baseUrl).trim() || defaultBaseUrl(apiFormat),
    apiKey: text(config.apiKey),
    apiFormat,
    models: normalizeModelList(names),
  };
}

function allModelIds(channels: Channel[]): string[] {
  const ids = channels.flatMap((channel) => channel.models.map((model) => qualifyModelId(channel.id, model.name)));
  return [...new Set(ids.filter((id) => id.trim()))];
}

const FILLED_FIELDS = [
  'audioVoice',
  'audioFormat',
  'audioSpeed',
  'reasoningEffort',
  'videoSeconds',
  'vquality',
  'videoGenerateAudio',
  'videoWatermark',
  'canvasImageCountV2',
] as const;

/** The stored record laid over the defaults and normalised; anything unreadable falls back field by field. */
export function loadConfig(stored: unknown): AiConfig {
  const defaults = defaultConfig();
  const record = asRecord(stored);
  const config = { ...defaults, ...record } as AiConfig;
  const storedChannels: unknown[] = Array.isArray(record.channels) ? record.channels : [];
  let channels = storedChannels.map((channel, index) => normalizeChannel(channel, fallbackOf(index + 1)));
  if (!channels.length) channels = [legacyChannel(config)];
  const ref = (value: unknown) => normalizeModelRef(text(value), channels);
  const loaded: AiConfig = {
    ...config,
    channelMode: 'local',
    apiFormat: normalizeApiFormat(config.apiFormat),
    channels,
    models: allModelIds(channels),
    imageModel: ref(config.imageModel || config.model),
    videoModel: ref(config.videoModel),
    textModel: ref(config.textModel || config.model),
    audioModel: ref(config.audioModel || DEFAULT_MODEL_IDS.audio),
    audioInstructions: text(config.audioInstructions),
  };
  for (const field of FILLED_FIELDS) loaded[field] = text(config[field]) || defaults[field];
  return loaded;
}

export const loadWebdav = (stored: unknown): WebdavConfig => ({ ...defaultWebdav(), ...asRecord(stored) }) as WebdavConfig;

/** Persisted `{config, webdav}` read over the defaults, ignoring whatever was loaded before. */
export function loadRecord(persisted: unknown): { config: AiConfig; webdav: WebdavConfig } {
  const state = asRecord(persisted);
  return { config: loadConfig(state.config), webdav: loadWebdav(state.webdav) };
}
