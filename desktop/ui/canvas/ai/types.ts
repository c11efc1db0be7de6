export type Capability = 'image' | 'video' | 'text' | 'audio';
export type ApiFormat = 'openai' | 'gemini' | 'ark';

export interface ModelLimits {
  min_seconds?: number;
  max_seconds?: number;
  durations?: number[];
  resolutions?: string[];
  default_resolution?: string;
  resolution_token?: boolean;
  sizing?: string;
  scenes?: string[];
  max_ref?: number;
  audio?: boolean;
  max_px?: number;
  min_px?: number;
  max_res?: string;
  aspect_ratios?: string[];
  max_n?: number;
  transparent?: boolean;
}

export interface ChannelModel {
  name: string;
  capability: Capability;
  script?: string;
  label?: string;
  limits?: ModelLimits;
}

export interface Channel {
  id: string;
  name: string;
  baseUrl: string;
  apiKey: string;
  apiFormat: ApiFormat;
  models: ChannelModel[];
}

export interface AiConfig {
  channelMode: 'local';
  baseUrl: string;
  apiKey: string;
  apiFormat: ApiFormat;
  channels: Channel[];
  models: string[];
  model: string;
  imageModel: string;
  videoModel: string;
  textModel: string;
  audioModel: string;
  quality: string;
  size: string;
  background: string;
  count: string;
  canvasImageCountV2: string;
  videoSeconds: string;
  videoScene: string;
  vquality: string;
  videoGenerateAudio: string;
  videoWatermark: string;
  audioVoice: string;
  audioFormat: string;
  audioSpeed: string;
  audioInstructions: string;
  systemPrompt: string;
  reasoningEffort: string;
  seed?: string;
  seedLocked?: boolean;
  negativePrompt?: string;
}

export interface WebdavConfig {
  url: string;
  username: string;
  password: string;
  directory: string;
  lastSyncedAt: string;
}
