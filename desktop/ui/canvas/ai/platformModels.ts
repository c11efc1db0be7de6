import { PLATFORM_BASE_URL, PLATFORM_CHANNEL_ID, PLATFORM_CHANNEL_NAME } from './defaults';
import { qualifyModelId } from './models';
import type { AiConfig, Capability, ChannelModel, ModelLimits } from './types';

const MEDIA_LISTS: Array<[string, Capability]> = [
  ['image', 'image'],
  ['video', 'video'],
  ['audio', 'audio'],
];

export interface ChatModels {
  models: unknown[];
  labels: Record<string, string>;
}

/** The platform's entries: image, video and audio lists first, then the chat models. */
export function platformEntries(genModels: Record<string, unknown>, chat: ChatModels): ChannelModel[] {
  const entries: ChannelModel[] = [];
  for (const [list, capability] of MEDIA_LISTS) {
    const items = genModels[list];
    for (const item of Array.isArray(items) ? items : []) {
      const { id, label, limits } = (item ?? {}) as { id?: unknown; label?: unknown; limits?: unknown };
      if (typeof id !== 'string' || !id) continue;
      const entry: ChannelModel = { name: id, capability };
      if (typeof label === 'string' && label) entry.label = label;
      if (limits && typeof limits === 'object') entry.limits = limits as ModelLimits;
      entries.push(entry);
    }
  }
  for (const name of chat.models) {
    if (typeof name !== 'string' || !name) continue;
    const label = chat.labels[name];
    entries.push({ name, capability: 'text', ...(label ? { label } : {}) });
  }
  return entries;
}

/** The configuration served by the platform channel alone, its first model of each kind the default. */
export function applyPlatformModels(config: AiConfig, entries: ChannelModel[]): AiConfig {
  const first = (capability: Capability, current: string) => {
    const entry = entries.find((model) => model.capability === capability);
    return entry ? qualifyModelId(PLATFORM_CHANNEL_ID, entry.name) : current;
  };
  const imageModel = first('image', config.imageModel);
  const hasImage = entries.some((model) => model.capability === 'image');
  return {
    ...config,
    channels: [
      { id: PLATFORM_CHANNEL_ID, name: PLATFORM_CHANNEL_NAME, baseUrl: PLATFORM_BASE_URL, apiKey: '', apiFormat: 'openai', models: entries },
    ],
    models: entries.map((model) => qualifyModelId(PLATFORM_CHANNEL_ID, model.name)),
    imageModel,
    videoModel: first('video', config.videoModel),
    audioModel: first('audio', config.audioModel),
    textModel: first('text', config.textModel),
    model: hasImage ? imageModel : config.model,
  };
}
