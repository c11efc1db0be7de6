// The studio tools: read the image and video studios' settings (the user's global configuration),
// write the agent's choices into it, open the studio and hand it the command.
import { bareModelName, modelDisplayLabel, modelLimits, modelsForCapability, normalizeModelRef } from '../../ai/models';
import type { AiConfig, Capability } from '../../ai/types';
import { IMAGE_PRESETS, QUALITY_OPTIONS, VIDEO_FRAMES } from '../../settings/presets';
import { durationOptions, resolutionOptions } from '../../settings/videoOptions';
import type { CommandFields, StudioCommand } from '../studioCommands';
import { clamp, isNumber, trimmedText, wholeNumber } from './schema';

export interface StudioDeps {
  config(): AiConfig;
  updateConfig<K extends keyof AiConfig>(field: K, value: AiConfig[K]): void;
  navigate(path: string): void;
  dispatchImage(fields: CommandFields): StudioCommand;
  dispatchVideo(fields: CommandFields): StudioCommand;
}

const COUNT_RANGE = { min: 1, max: 15 };

const modelChoices = (config: AiConfig, capability: Capability) =>
  modelsForCapability(config, capability).map((value) => ({ value, label: modelDisplayLabel(config, value) }));

const choices = (list: readonly { value: string; label: string }[]) => list.map(({ value, label }) => ({ value, label }));

export function imageStudioConfig(config: AiConfig) {
  const model = config.imageModel || config.model;
  return {
    current: { model, modelName: bareModelName(model), quality: config.quality || 'auto', size: config.size || '1:1', count: config.count || '1' },
    models: modelChoices(config, 'image'),
    qualityOptions: choices(QUALITY_OPTIONS),
    sizeOptions: choices(IMAGE_PRESETS),
    countRange: COUNT_RANGE,
  };
}

export function videoStudioConfig(config: AiConfig) {
  const model = config.videoModel || config.model;
  const limits = modelLimits(config, model);
  return {
    current: {
      model,
      modelName: bareModelName(model),
      size: config.size || '1280x720',
      seconds: config.videoSeconds || '6',
      resolution: config.vquality || '720',
      generateAudio: config.videoGenerateAudio !== 'false',
      watermark: config.videoWatermark === 'true',
    },
    models: modelChoices(config, 'video'),
    sizeOptions: choices(VIDEO_FRAMES),
    secondsOptions: durationOptions(limits, model).seconds,
    resolutionOptions: resolutionOptions(limits),
  };
}

type Writes = Partial<Record<keyof AiConfig, string>>;

/** Writes each value into the configuration and lists what was written. */
function writeAll(deps: StudioDeps, writes: Writes): Writes {
  for (const [field, value] of Object.entries(writes) as [keyof AiConfig, string][]) deps.updateConfig(field, value as never);
  return writes;
}

const modelWrite = (deps: StudioDeps, field: 'imageModel' | 'videoModel', raw: unknown): Writes => {
  const model = trimmedText(raw);
  return model ? { [field]: normalizeModelRef(model, deps.config().channels) || model } : {};
};
/** A text setting; a number the agent sent for it (a resolution such as 1080) counts as its text. */
const textWrite = (field: keyof AiConfig, raw: unknown): Writes => {
  const value = isNumber(raw) ? String(raw) : trimmedText(raw);
  return value ? { [field]: value } : {};
};
const flagWrite = (field: keyof AiConfig, raw: unknown): Writes => (typeof raw === 'boolean' ? { [field]: String(raw) } : {});

function requirePrompt(args: Record<string, unknown>): string {
  const prompt = trimmedText(args.prompt);
  if (!prompt) throw new Error('缺少 prompt');
  return prompt;
}

interface Studio {
  path: '/image' | '/video';
  dispatch(deps: StudioDeps, fields: CommandFields): StudioCommand;
  writes(deps: StudioDeps, args: Record<string, unknown>): Writes;
  running: string;
  filled: string;
}

function generateIn(studio: Studio, args: Record<string, unknown>, deps: StudioDeps) {
  const prompt = requirePrompt(args);
  const applied = writeAll(deps, studio.writes(deps, args));
  const run = args.run !== false;
  deps.navigate(studio.path);
  const command = studio.dispatch(deps, { prompt, run });
  return { ok: true, navigated: studio.path, prompt, run, ...(command.taskId ? { taskId: command.taskId } : {}), applied, note: run ? studio.running : studio.filled };
}

const IMAGE_STUDIO: Studio = {
  path: '/image',
  dispatch: (deps, fields) => deps.dispatchImage(fields),
  writes: (deps, args) => {
    const count = wholeNumber(args.count);
    return {
      ...modelWrite(deps, 'imageModel', args.model),
      ...textWrite('quality', args.quality),
      ...textWrite('size', args.size),
      ...(count !== undefined ? { count: String(clamp(count, COUNT_RANGE.min, COUNT_RANGE.max)) } : {}),
    };
  },
  running: '已跳转生图工作台并触发生成，可用 generation_get_status 查询任务',
  filled: '已跳转生图工作台并填入参数，未触发生成',
};

const VIDEO_STUDIO: Studio = {
  path: '/video',
  dispatch: (deps, fields) => deps.dispatchVideo(fields),
  writes: (deps, args) => {
    const seconds = wholeNumber(args.seconds);
    return {
      ...modelWrite(deps, 'videoModel', args.model),
      ...textWrite('size', args.size),
      ...(seconds !== undefined && seconds > 0 ? { videoSeconds: String(seconds) } : {}),
      ...textWrite('vquality', args.resolution),
      ...flagWrite('videoGenerateAudio', args.generateAudio),
      ...flagWrite('videoWatermark', args.watermark),
    };
  },
  running: '已跳转视频创作台并触发生成，可用 generation_get_status 查询任务',
  filled: '已跳转视频创作台并填入参数，未触发生成',
};

export const generateInImageStudio = (args: Record<string, unknown>, deps: StudioDeps) => generateIn(IMAGE_STUDIO, args, deps);
export const generateInVideoStudio = (args: Record<string, unknown>, deps: StudioDeps) => generateIn(VIDEO_STUDIO, args, deps);
