import { notices } from '../../../shell/state';
import { readAiConfig } from '../../ai/configStore';
import type { AiConfig } from '../../ai/types';
import type { CanvasNode } from '../../documents/types';
import { generateChatText } from '../../generation/chat/chatText';
import type { ChatContentPart, ChatMessage } from '../../generation/chat/messages';
import { isAbort } from '../../generation/errors';
import { speechFor } from '../../generation/speech';
import { storeAudioResult, storeVideoResult } from '../../generation/storeResults';
import { generateVideo, type MediaReference } from '../../generation/video/videoTasks';
import type { StoredMedia } from '../../storage/media';
import { editCanvas, latestCanvas, updateNode } from '../state/canvasEdits';
import { useEditorStore } from '../state/editorStore';
import { configTargets, fittedBox } from './imageTargets';
import { inputsOf } from './inputs';
import { configWithParams, effectiveParams, type EffectiveParams } from './params';
import { withProfilePictures } from './profilePictures';
import { assemblePrompt, textEditPrompt, type AssembledPrompt } from './promptAssembly';
import { finishTask, registerTask } from './taskRegistry';
import { upstreamConfig } from './upstream';

export type MediaMode = 'video' | 'audio' | 'text';
const MEDIA_MODES = new Set<string>(['video', 'audio', 'text']);
export const isMediaMode = (mode: string): mode is MediaMode => MEDIA_MODES.has(mode);

const VIDEO_BOUNDS = { width: 420, height: 420 };

const setMetadata = (canvasId: string, id: string, metadata: Record<string, unknown>) =>
  updateNode(canvasId, id, (n) => ({ ...n, metadata: { ...n.metadata, ...metadata } }));

const mediaSource = (node: CanvasNode): string => String(node.metadata.storageKey || node.metadata.content || '');

const mediaReference = (node: CanvasNode): MediaReference => {
  const m = node.metadata;
  const number = (value: unknown) => (typeof value === 'number' ? value : undefined);
  return {
    url: String(m.content ?? ''),
    storageKey: typeof m.storageKey === 'string' ? m.storageKey : undefined,
    type: typeof m.mimeType === 'string' ? m.mimeType : undefined,
    bytes: number(m.bytes),
    width: number(m.naturalWidth),
    height: number(m.naturalHeight),
    durationMs: number(m.durationMs),
  };
};

/** Stored media as a node's fields; the key persists, the address is rebuilt on open. */
const storedFields = (stored: StoredMedia) => ({
  content: stored.url,
  storageKey: stored.storageKey,
  mimeType: stored.mimeType,
  bytes: stored.bytes,
  ...(stored.durationMs !== undefined ? { durationMs: stored.durationMs } : {}),
  ...(stored.width && stored.height ? { naturalWidth: stored.width, naturalHeight: stored.height } : {}),
});

/** Writes a streamed text at most once per animation frame; `flush` writes the last one now. */
function perFrame(write: (text: string) => void) {
  let pending: string | null = null;
  let frame = 0;
  const run = () => {
    frame = 0;
    if (pending !== null) write(pending);
    pending = null;
  };
  return {
    push(text: string) {
      pending = text;
      if (!frame) frame = requestAnimationFrame(run);
    },
    flush() {
      cancelAnimationFrame(frame);
      run();
    },
  };
}

/** The prompt with the reference pictures as image parts; the chat path sends their bytes, never device links. */
function chatMessage(prompt: string, images: readonly CanvasNode[]): ChatMessage {
  if (images.length === 0) return { role: 'user', content: prompt };
  const parts: ChatContentPart[] = [{ type: 'text', text: prompt }, ...images.map((n) => ({ type: 'image_url' as const, image_url: { url: mediaSource(n) } }))];
  return { role: 'user', content: parts };
}

interface MediaJob {
  canvasId: string;
  /** The node whose button turns into "停止". */
  origin: string;
  /** Nodes that receive the result; the first one shows streamed text live when it is the origin. */
  targets: string[];
  mode: MediaMode;
  prompt: string;
  params: EffectiveParams;
  references: Pick<AssembledPrompt, 'images' | 'videos' | 'audio'>;
}

/** One result produced; streamed text goes live into the origin when it receives its own text. */
async function produce(job: MediaJob, ai: AiConfig, signal: AbortSignal): Promise<Record<string, unknown>> {
  const config = configWithParams(ai, job.mode, job.params);
  const { images, videos, audio } = job.references;
  if (job.mode === 'video') {
    const refs = { images: images.map(mediaSource), videos: videos.map(mediaReference), audio: audio.map(mediaReference) };
    return storedFields(await storeVideoResult(await generateVideo(config, job.params.model, job.prompt, refs, signal), signal));
  }
  if (job.mode === 'audio') {
    const blob = await speechFor(config, job.params.model, job.prompt, signal);
    return storedFields(await storeAudioResult(blob, String(job.params.audioFormat ?? 'mp3')));
  }
  const live = job.targets.includes(job.origin);
  const stream = perFrame((content) => setMetadata(job.canvasId, job.origin, { content }));
  try {
    const content = await generateChatText(config, job.params.model, [chatMessage(job.prompt, images)], live ? stream.push : () => {}, signal);
    return { content };
  } finally {
    stream.flush();
  }
}

const RECORDED: Record<MediaMode, string[]> = {
  video: ['size', 'seconds', 'vquality', 'generateAudio', 'watermark'],
  audio: ['audioVoice', 'audioFormat', 'audioSpeed', 'audioInstructions'],
  text: ['reasoningEffort'],
};

/** The generation record a result keeps for "重试". */
function generationRecord(job: MediaJob): Record<string, unknown> {
  const values = Object.fromEntries(RECORDED[job.mode].flatMap((key) => (job.params[key] !== undefined ? [[key, job.params[key]]] : [])));
  return { ...values, generationType: job.mode, model: job.params.model, prompt: job.prompt };
}

/** Runs a job; gives the error text of a failure, or null when it succeeded or was cancelled. */
async function runJob(job: MediaJob): Promise<string | null> {
  const controller = new AbortController();
  const tasks = job.targets.map((target) => [target, registerTask(target, job.origin)] as const);
  const cancelled = () => controller.signal.aborted || tasks.some(([, task]) => task.signal.aborted);
  tasks.forEach(([, task]) => task.signal.addEventListener('abort', () => controller.abort(), { once: true }));
  job.targets.forEach((t) => setMetadata(job.canvasId, t, { status: 'loading', errorDetails: undefined }));
  try {
    if (!job.prompt.trim() && job.references.images.length + job.references.videos.length + job.references.audio.length === 0) throw new Error('请先输入提示词');
    const fields = await produce(job, readAiConfig(), controller.signal);
    const record = generationRecord(job);
    for (const target of job.targets) {
      updateNode(job.canvasId, target, (n) => ({
        ...n,
        // a finished video is fitted inside 420 × 420 around the node's centre
        ...(job.mode === 'video' ? fittedBox(n, { width: Number(fields.naturalWidth), height: Number(fields.naturalHeight) }, VIDEO_BOUNDS) : {}),
        metadata: { ...n.metadata, ...fields, ...record, status: 'success', errorDetails: undefined },
      }));
    }
    return null;
  } catch (error) {
    if (cancelled() || isAbort(error)) return null;
    const text = error instanceof Error && error.message ? error.message : '生成失败';
    job.targets.forEach((t) => setMetadata(job.canvasId, t, { status: 'error', errorDetails: text }));
    return text;
  } finally {
    tasks.forEach(([target, task]) => finishTask(target, task));
  }
}

const isLoading = (canvasId: string, id: string) => latestCanvas(canvasId)?.nodes.find((n) => n.id === id)?.metadata.status === 'loading';

/**
 * Video, speech or streamed text from a node. A config node fills its outputs of the mode (made
 * when missing; text makes `count` of them); a video, audio or empty text node generates into
 * itself; a text node with text is rewritten by the request into a new output (a text edit).
 */
export async function runMedia(canvasId: string, sourceId: string, mode: MediaMode, userPrompt: string): Promise<void> {
  const record = latestCanvas(canvasId);
  const source = record?.nodes.find((n) => n.id === sourceId);
  if (!record || !source) return;
  const params = effectiveParams(mode, source, readAiConfig(), record.generationDefaults);
  const assembled = withProfilePictures(assemblePrompt(source, userPrompt, inputsOf(record, sourceId)), record, sourceId);
  const original = typeof source.metadata.content === 'string' ? source.metadata.content : '';
  const textEdit = mode === 'text' && source.type === 'text' && original.trim() !== '' && userPrompt.trim() !== '';
  const self = source.type === mode && !textEdit;
  const prompt = textEdit ? textEditPrompt(original, assembled.prompt) : assembled.prompt;
  let targets = [sourceId];
  if (!self) {
    const now = Date.now();
    const count = mode === 'text' && source.type === 'config' ? params.count : 1;
    const reusable = source.type === 'config' ? record.connections : [];
    const plan = configTargets(source, record.nodes, reusable, mode, count, assembled.prompt, (i) => `${mode}-${now}-${i}`, params.size);
    targets = [...plan.reuse, ...plan.add.map((n) => n.id)];
    editCanvas(canvasId, (latest) => ({ nodes: [...latest.nodes, ...plan.add], connections: [...latest.connections, ...plan.connections] }));
    if (!textEdit) setMetadata(canvasId, sourceId, { status: 'loading' });
  }
  const failure = await runJob({ canvasId, origin: sourceId, targets, mode, prompt, params, references: assembled });
  if (self || textEdit || !isLoading(canvasId, sourceId)) return;
  setMetadata(canvasId, sourceId, failure ? { status: 'error', errorDetails: failure } : { status: 'success' });
  if (!failure && source.type === 'config') useEditorStore.getState().afterConfigRun?.(canvasId, sourceId);
}

/** "重试" on a video, audio or text result: again from its record, references from its config node. */
export async function retryMedia(canvasId: string, nodeId: string, mode: MediaMode): Promise<void> {
  const record = latestCanvas(canvasId);
  const node = record?.nodes.find((n) => n.id === nodeId);
  if (!record || !node) return;
  const config = upstreamConfig(record.nodes, record.connections, nodeId);
  const owner = config ?? node;
  const assembled = withProfilePictures(assemblePrompt(owner, String(owner.metadata.composerContent ?? ''), inputsOf(record, owner.id)), record, owner.id);
  const saved = typeof node.metadata.prompt === 'string' ? node.metadata.prompt : '';
  const prompt = saved.trim() ? saved : config ? assembled.prompt : '';
  if (!prompt.trim()) {
    notices.info('找不到提示词，无法重试');
    return;
  }
  const params = effectiveParams(mode, owner, readAiConfig(), record.generationDefaults);
  const model = typeof node.metadata.model === 'string' && node.metadata.model ? node.metadata.model : params.model;
  await runJob({ canvasId, origin: nodeId, targets: [nodeId], mode, prompt, params: { ...params, model }, references: assembled });
}
