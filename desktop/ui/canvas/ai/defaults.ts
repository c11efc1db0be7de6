import type { AiConfig, ApiFormat, Capability, Channel, WebdavConfig } from './types';

// Public provider bases are build settings so that test builds can point them at loopback fakes.
function setting(name: string, fallback: string): string {
  const value: unknown = (import.meta.env as Record<string, unknown>)[name];
  return typeof value === 'string' && value.trim() ? value.trim() : fallback;
}

export const defaultBaseUrl = (format: ApiFormat): string =>
  ({
    openai: setting('VITE_QM_CANVAS_OPENAI_BASE', 'https://api.openai.com'),
    gemini: setting('VITE_QM_CANVAS_GEMINI_BASE', 'https://generativelanguage.googleapis.com'),
    ark: setting('VITE_QM_CANVAS_ARK_BASE', 'https://ark.cn-beijing.volces.com/api/v3'),
  })[format];

export const DEFAULT_CHANNEL_ID = 'default';
export const DEFAULT_CHANNEL_NAME = '默认渠道';

export const PLATFORM_CHANNEL_ID = 'quillmar-platform';
export const PLATFORM_CHANNEL_NAME = 'Quillmar 平台';
export const PLATFORM_BASE_URL = 'quillmar://platform';

export const DEFAULT_MODEL_NAMES: Record<Capability, string> = {
  image: 'gpt-image-2',
  video: 'grok-imagine-video',
  text: 'gpt-5.5',
  audio: 'gpt-4o-mini-tts',
};

export const DEFAULT_MODEL_IDS: Record<Capability, string> = {
  image: `${DEFAULT_CHANNEL_ID}::${DEFAULT_MODEL_NAMES.image}`,
  video: `${DEFAULT_CHANNEL_ID}::${DEFAULT_MODEL_NAMES.video}`,
  text: `${DEFAULT_CHANNEL_ID}::${DEFAULT_MODEL_NAMES.text}`,
  audio: `${DEFAULT_CHANNEL_ID}::${DEFAULT_MODEL_NAMES.audio}`,
};

export function defaultChannel(): Channel {
  return {
    id: DEFAULT_CHANNEL_ID,
    name: DEFAULT_CHANNEL_NAME,
    baseUrl: defaultBaseUrl('openai'),
    apiKey: '',
    apiFormat: 'openai',
    models: (Object.keys(DEFAULT_MODEL_NAMES) as Capability[]).map((capability) => ({
      name: DEFAULT_MODEL_NAMES[capability],
      capability,
    })),
  };
}

export function defaultConfig(): AiConfig {
  const channel = defaultChannel();
  return {
    channelMode: 'local',
    baseUrl: channel.baseUrl,
    apiKey: '',
    apiFormat: 'openai',
    channels: [channel],
    models: channel.models.map((model) => `${channel.id}::${model.name}`),
    model: DEFAULT_MODEL_IDS.image,
    imageModel: DEFAULT_MODEL_IDS.image,
    videoModel: DEFAULT_MODEL_IDS.video,
    textModel: DEFAULT_MODEL_IDS.text,
    audioModel: DEFAULT_MODEL_IDS.audio,
    quality: 'auto',
    size: '1:1',
    background: '',
    count: '1',
    canvasImageCountV2: '1',
    videoSeconds: '6',
    videoScene: 'auto',
    vquality: '720',
    videoGenerateAudio: 'true',
    videoWatermark: 'false',
    audioVoice: 'alloy',
    audioFormat: 'mp3',
    audioSpeed: '1',
    audioInstructions: '',
    systemPrompt: '',
    reasoningEffort: 'auto',
  };
}

export const defaultWebdav = (): WebdavConfig => ({
  url: '',
  username: '',
  password: '',
  directory: 'infinite-canvas',
  lastSyncedAt: '',
});
