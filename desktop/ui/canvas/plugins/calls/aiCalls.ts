// A plug-in's `ai.*` calls, served by the app: the frame names a prompt and a few overrides, the
// app runs the request with its own configuration (keys included) and sends back only results.
// Nothing of the configuration crosses into the frame.
import { isAiConfigReady, modelDisplayLabel, modelsForCapability } from '../../ai/models';
import type { AiConfig, Capability } from '../../ai/types';
import type { CanvasNode } from '../../documents/types';
import { configWithParams, effectiveParams, type GenerationMode } from '../../editor/generation/params';
import type { GeneratedImage } from '../../generation/imageAnswer';
import type { ImageReference } from '../../generation/images';
import type { ChatMessage } from '../../generation/chat/messages';
import type { VideoResult } from '../../generation/video/videoTasks';

export const AI_NOT_READY = 'AI 配置未就绪,请先在设置里配置模型与密钥';

export interface AiDeps {
  config(): AiConfig;
  /** The open canvas's own defaults per mode, when it has any. */
  canvasDefaults(): Record<string, Record<string, unknown>> | undefined;
  openConfigDialog(): void;
  generateImages(all: AiConfig, modelId: string, prompt: string, signal?: AbortSignal): Promise<GeneratedImage[]>;
  editImages(all: AiConfig, modelId: string, prompt: string, references: ImageReference[], mask: undefined, signal?: AbortSignal): Promise<GeneratedImage[]>;
  generateVideo(all: AiConfig, modelId: string, prompt: string, refs: { images: string[] }, signal?: AbortSignal): Promise<VideoResult>;
  generateText(all: AiConfig, modelId: string, messages: ChatMessage[], onText: (text: string) => void, signal?: AbortSignal): Promise<string>;
  /** A video address the frame cannot open (the device's, the app's own) as its bytes. */
  videoBytes(url: string, signal?: AbortSignal): Promise<Blob>;
}

export interface CallScope {
  signal: AbortSignal;
  /** Sends a partial result to the frame's callback (streamed text). */
  delta(value: unknown): void;
}

const isObject = (value: unknown): value is Record<string, unknown> => !!value && typeof value === 'object' && !Array.isArray(value);

function promptOf(args: readonly unknown[]): string {
  if (typeof args[0] !== 'string' || !args[0].trim()) throw new Error('prompt must be a non-empty text');
  return args[0];
}

const optionsOf = (args: readonly unknown[]): Record<string, unknown> => (isObject(args[1]) ? args[1] : {});

/** The overrides a call may give, as the values a node of its own would carry. */
function overridesOf(options: Record<string, unknown>): Record<string, unknown> {
  const own: Record<string, unknown> = {};
  if (typeof options.model === 'string' && options.model) own.model = options.model;
  if (typeof options.size === 'string' && options.size) own.size = options.size;
  if (options.count !== undefined) own.count = options.count;
  if (options.seconds !== undefined) own.seconds = options.seconds;
  return own;
}

/** The configuration a request reads: the canvas's effective values with the call's overrides on top. */
function requestConfig(deps: AiDeps, mode: GenerationMode, options: Record<string, unknown>): { config: AiConfig; model: string } {
  const all = deps.config();
  const asNode = { metadata: overridesOf(options) } as unknown as CanvasNode;
  const params = effectiveParams(mode, asNode, all, deps.canvasDefaults());
  if (!isAiConfigReady(all, params.model)) {
    deps.openConfigDialog();
    throw new Error(AI_NOT_READY);
  }
  return { config: configWithParams(all, mode, params), model: params.model };
}

/**
 * References must be data URLs: any other address (a device file, the app's own) would make the
 * app fetch with its credentials on the plug-in's behalf.
 */
function referencesOf(options: Record<string, unknown>): string[] {
  if (options.references === undefined) return [];
  if (!Array.isArray(options.references) || !options.references.every((r) => typeof r === 'string' && /^data:image\//i.test(r))) {
    throw new Error('references must be image data URLs');
  }
  return options.references as string[];
}

async function generateImage(deps: AiDeps, args: readonly unknown[], scope: CallScope) {
  const prompt = promptOf(args);
  const options = optionsOf(args);
  const references = referencesOf(options);
  // one picture unless the call asks for more
  const { config, model } = requestConfig(deps, 'image', { ...options, count: options.count ?? 1 });
  const images = references.length
    ? await deps.editImages(config, model, prompt, references.map((url, i) => ({ url, name: `ref-${i}.png`, type: 'image/png' })), undefined, scope.signal)
    : await deps.generateImages(config, model, prompt, scope.signal);
  return { images: images.map((image) => image.dataUrl) };
}

const isWebAddress = (url: string) => /^https?:\/\//i.test(url);

async function generateVideo(deps: AiDeps, args: readonly unknown[], scope: CallScope, isDeviceAddress: (url: string) => boolean) {
  const prompt = promptOf(args);
  const options = optionsOf(args);
  const images = referencesOf(options);
  const { config, model } = requestConfig(deps, 'video', options);
  const result = await deps.generateVideo(config, model, prompt, { images }, scope.signal);
  if ('blob' in result) return { url: result.blob, mimeType: result.blob.type || 'video/mp4' };
  // the frame can open only a public address; anything else goes over as its bytes
  if (isWebAddress(result.url) && !isDeviceAddress(result.url)) return { url: result.url, mimeType: result.mimeType };
  const blob = await deps.videoBytes(result.url, scope.signal);
  return { url: blob, mimeType: blob.type || result.mimeType };
}

async function generateText(deps: AiDeps, args: readonly unknown[], scope: CallScope) {
  const prompt = promptOf(args);
  const options = optionsOf(args);
  const { config, model } = requestConfig(deps, 'text', options);
  const messages: ChatMessage[] = [
    ...(typeof options.system === 'string' && options.system ? [{ role: 'system' as const, content: options.system }] : []),
    { role: 'user', content: prompt },
  ];
  const text = await deps.generateText(config, model, messages, (partial) => scope.delta(partial), scope.signal);
  return { text };
}

export type AiMethod = 'ai.generateImage' | 'ai.generateVideo' | 'ai.generateText';

export function aiHandlers(deps: AiDeps, isDeviceAddress: (url: string) => boolean): Record<AiMethod, (args: readonly unknown[], scope: CallScope) => Promise<unknown>> {
  return {
    'ai.generateImage': (args, scope) => generateImage(deps, args, scope),
    'ai.generateVideo': (args, scope) => generateVideo(deps, args, scope, isDeviceAddress),
    'ai.generateText': (args, scope) => generateText(deps, args, scope),
  };
}

export interface ModelChoices {
  models: Record<Capability, Array<{ value: string; label: string }>>;
  defaults: Record<Capability, string>;
}

const CAPABILITIES: Capability[] = ['image', 'video', 'text', 'audio'];

/** What `listModels` and `defaultModel` answer, pushed to the frame so they stay synchronous. */
export function modelChoices(all: AiConfig, canvasDefaults?: Record<string, Record<string, unknown>>): ModelChoices {
  const none = { metadata: {} } as unknown as CanvasNode;
  const pick = <T>(read: (capability: Capability) => T) => Object.fromEntries(CAPABILITIES.map((c) => [c, read(c)])) as Record<Capability, T>;
  return {
    models: pick((capability) => modelsForCapability(all, capability).map((value) => ({ value, label: modelDisplayLabel(all, value) }))),
    defaults: pick((capability) => effectiveParams(capability, none, all, canvasDefaults).model),
  };
}
