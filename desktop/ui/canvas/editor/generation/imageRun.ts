import { fileRawUrl } from '../../../shell/api';
import { notices } from '../../../shell/state';
import { blobDataUrl, dataUrlBlob } from '../../../shared/dataUrl';
import { readAiConfig } from '../../ai/configStore';
import { isPlatformChannel, maxReferenceImages, resolveRequestConfig } from '../../ai/models';
import type { AiConfig } from '../../ai/types';
import { deviceArchiveSource } from '../../documents/archiveActions';
import type { CanvasNode } from '../../documents/types';
import { referenceDataUrl } from '../../generation/deviceRefs';
import { isAbort } from '../../generation/errors';
import { editImages, generateImages, type ImageReference } from '../../generation/images';
import { deviceBackend } from '../../storage/backend';
import { dedupUpload } from '../../storage/dedupUpload';
import { editCanvas, latestCanvas, updateNode } from '../state/canvasEdits';
import { useEditorStore } from '../state/editorStore';
import { batchOutcome, fittedBox, imagePlan, referenceLimitText } from './imageTargets';
import { inputsOf } from './inputs';
import { configWithParams, effectiveParams, type EffectiveParams } from './params';
import { withProfilePictures } from './profilePictures';
import { assemblePrompt } from './promptAssembly';
import { finishTask, registerTask } from './taskRegistry';
import { upstreamConfig } from './upstream';

export const REFERENCES_LOST_TEXT = '参考图片已丢失，无法继续重试';

const setStatus = (canvasId: string, id: string, metadata: Record<string, unknown>) =>
  updateNode(canvasId, id, (n) => ({ ...n, metadata: { ...n.metadata, ...metadata } }));

const errorText = (error: unknown) => (error instanceof Error && error.message ? error.message : '生成失败');

/** A picture node as a reference: its device address (sent on as bytes, never as a link) or its key. */
export const referenceOf = (node: CanvasNode): ImageReference => ({
  url: String(node.metadata.content || node.metadata.storageKey || ''),
  name: `${node.title || node.id}.png`,
  type: String(node.metadata.mimeType || 'image/png'),
});

/** How a reference is recorded on a result: its storage key, else an address that is not data. */
const recordedReference = (node: CanvasNode): string | null => {
  const { storageKey, content } = node.metadata;
  if (typeof storageKey === 'string' && storageKey) return storageKey;
  return typeof content === 'string' && content && !content.startsWith('data:') ? content : null;
};

async function naturalSize(blob: Blob) {
  const bitmap = await createImageBitmap(blob).catch(() => null);
  if (!bitmap) return null;
  const size = { width: bitmap.width, height: bitmap.height };
  bitmap.close();
  return size;
}

/** Stores a picture and merges it into the latest version of its target. */
export async function landPicture(canvasId: string, targetId: string, dataUrl: string, record: Record<string, unknown>) {
  const blob = dataUrlBlob(dataUrl);
  const [id, natural] = await Promise.all([dedupUpload(deviceBackend, blob, 'generated.png'), naturalSize(blob)]);
  updateNode(canvasId, targetId, (n) => ({
    ...n,
    ...fittedBox(n, natural),
    metadata: {
      ...n.metadata,
      ...record,
      content: fileRawUrl(id),
      storageKey: `file:${id}`,
      mimeType: blob.type || 'image/png',
      bytes: blob.size,
      status: 'success',
      errorDetails: undefined,
      ...(natural ? { naturalWidth: natural.width, naturalHeight: natural.height } : {}),
    },
  }));
}

/** References past the model's `max_ref` are dropped with a warning; the first ones stay. */
export function keptReferences<T>(images: T[], max: number | undefined): T[] {
  if (max === undefined || images.length <= max) return images;
  notices.info(referenceLimitText(images.length, max));
  return images.slice(0, max);
}

/** One picture: an edit with references, else a generation; platform channels and call scripts included. */
export async function onePicture(ai: AiConfig, params: EffectiveParams, prompt: string, references: ImageReference[], signal: AbortSignal): Promise<string> {
  const config = configWithParams(ai, 'image', { ...params, count: 1 });
  const [image] = references.length > 0 ? await editImages(config, params.model, prompt, references, undefined, signal) : await generateImages(config, params.model, prompt, signal);
  if (!image) throw new Error('生成失败');
  return image.dataUrl;
}

/**
 * References read once for the whole batch as data (providers never get device links); the
 * platform channel takes device files, so its references stay as they are.
 */
export async function preparedReferences(ai: AiConfig, model: string, nodes: readonly CanvasNode[], signal: AbortSignal): Promise<ImageReference[]> {
  const references = nodes.map(referenceOf);
  if (isPlatformChannel(resolveRequestConfig(ai, model))) return references;
  return Promise.all(references.map(async (r) => ({ ...r, url: await referenceDataUrl(r.url, signal) })));
}

const nodeIn = (canvasId: string, id: string) => latestCanvas(canvasId)?.nodes.find((n) => n.id === id);

/**
 * Pictures from a node, one request per picture in parallel under one cancel handle: a config
 * node fills its outputs; an image generates into itself (a batch when the count is above one,
 * its own picture the reference); another node gets a new picture (or batch) right of it.
 */
export async function runImages(canvasId: string, sourceId: string, userPrompt: string): Promise<void> {
  const record = latestCanvas(canvasId);
  const source = record?.nodes.find((n) => n.id === sourceId);
  if (!record || !source) return;
  const ai = readAiConfig();
  const params = effectiveParams('image', source, ai, record.generationDefaults);
  const assembled = withProfilePictures(assemblePrompt(source, userPrompt, inputsOf(record, sourceId)), record, sourceId);
  const own = source.type === 'image' && typeof source.metadata.content === 'string' && source.metadata.content !== '';
  const kept = keptReferences(own ? [source] : assembled.images, maxReferenceImages(ai, params.model));
  const now = Date.now();
  const plan = imagePlan(source, record.nodes, record.connections, params.count, assembled.prompt, kept.length > 0, (i) => `image-${now}-${i}`);
  const loading = new Set(plan.targets);
  editCanvas(canvasId, (latest) => ({
    nodes: [
      ...latest.nodes.map((n) => {
        const patch = { ...plan.patch[n.id], ...(loading.has(n.id) ? { status: 'loading' as const, errorDetails: undefined } : {}) };
        return Object.keys(patch).length > 0 ? { ...n, metadata: { ...n.metadata, ...patch } } : n;
      }),
      ...plan.add,
    ],
    connections: [...latest.connections, ...plan.connections],
  }));
  if (source.type === 'config') setStatus(canvasId, sourceId, { status: 'loading' });
  const controller = registerTask(sourceId, sourceId);
  const generation = {
    generationType: kept.length > 0 ? 'edit' : 'generation',
    model: params.model,
    size: params.size,
    quality: params.quality,
    ...(params.background ? { background: params.background } : {}),
    count: '1',
    prompt: assembled.prompt,
    references: kept.map(recordedReference).filter((r): r is string => r !== null),
  };
  let references: ImageReference[];
  try {
    references = await preparedReferences(ai, params.model, kept, controller.signal);
  } catch (error) {
    finishTask(sourceId, controller);
    if (controller.signal.aborted || isAbort(error)) return;
    notices.error('准备参考素材失败', error instanceof Error ? error.message : undefined);
    for (const id of [sourceId, ...plan.targets]) if (nodeIn(canvasId, id)?.metadata.status === 'loading') setStatus(canvasId, id, { status: 'idle' });
    return;
  }
  let done = 0;
  const errors: string[] = [];
  await Promise.all(
    plan.targets.map(async (target) => {
      try {
        const picture = await onePicture(ai, params, assembled.prompt, references, controller.signal);
        await landPicture(canvasId, target, picture, generation);
        done += 1;
        if (plan.rootId && !nodeIn(canvasId, plan.rootId)?.metadata.content) await landPicture(canvasId, plan.rootId, picture, generation);
      } catch (error) {
        if (controller.signal.aborted || isAbort(error)) return;
        errors.push(errorText(error));
        setStatus(canvasId, target, { status: 'error', errorDetails: errorText(error) });
      }
    }),
  );
  finishTask(sourceId, controller);
  if (controller.signal.aborted) return;
  const outcome = batchOutcome(done, errors.length, errors[0]);
  if (outcome) notices.error(outcome);
  if (source.type === 'config' || (source.type === 'image' && !loading.has(sourceId))) {
    setStatus(canvasId, sourceId, done > 0 ? { status: 'success', errorDetails: undefined } : { status: 'error', errorDetails: '生成失败' });
  }
  if (source.type === 'config' && done > 0) useEditorStore.getState().afterConfigRun?.(canvasId, sourceId);
  if (plan.rootId && plan.rootId !== sourceId && !nodeIn(canvasId, plan.rootId)?.metadata.content) {
    setStatus(canvasId, plan.rootId, { status: 'error', errorDetails: '全部图片生成失败' });
  }
}

/** The references an "edit" record names, read back as data; null when any of them is gone. */
async function recordedReferences(keys: unknown, signal: AbortSignal): Promise<ImageReference[] | null> {
  if (!Array.isArray(keys)) return [];
  const read = await Promise.all(
    keys.map(async (key): Promise<ImageReference | null> => {
      if (typeof key !== 'string' || !key) return null;
      if (!key.startsWith('image:')) return { url: key };
      const blob = await deviceArchiveSource.read(key, signal);
      return blob ? { url: await blobDataUrl(blob), type: blob.type || 'image/png' } : null;
    }),
  );
  return read.every((r): r is ImageReference => r !== null) ? read : null;
}

/** "重试" on a picture: regenerated in place from its record (merged with its batch root's), else from its config node. */
export async function retryImage(canvasId: string, nodeId: string): Promise<void> {
  const record = latestCanvas(canvasId);
  const node = record?.nodes.find((n) => n.id === nodeId);
  if (!record || !node) return;
  const root = typeof node.metadata.batchRootId === 'string' ? record.nodes.find((n) => n.id === node.metadata.batchRootId) : undefined;
  const saved = { ...(root?.metadata ?? {}), ...node.metadata };
  const config = upstreamConfig(record.nodes, record.connections, nodeId);
  const ai = readAiConfig();
  const params = effectiveParams('image', config ?? node, ai, record.generationDefaults);
  const assembled = config ? withProfilePictures(assemblePrompt(config, String(config.metadata.composerContent ?? ''), inputsOf(record, config.id)), record, config.id) : null;
  const prompt = typeof saved.prompt === 'string' && saved.prompt ? saved.prompt : assembled?.prompt ?? '';
  if (!prompt.trim()) {
    notices.info('找不到提示词，无法重试');
    return;
  }
  const pick = (key: string) => (saved[key] !== undefined && saved[key] !== '' ? String(saved[key]) : params[key]);
  const model = typeof saved.model === 'string' && saved.model ? saved.model : params.model;
  const used = { ...params, model, size: pick('size'), quality: pick('quality'), background: pick('background'), count: 1 };
  const controller = registerTask(nodeId, nodeId);
  setStatus(canvasId, nodeId, { status: 'loading', errorDetails: undefined });
  try {
    const edit = saved.generationType === 'edit' && Array.isArray(saved.references) && saved.references.length > 0;
    const references = edit ? await recordedReferences(saved.references, controller.signal) : (assembled?.images ?? []).map(referenceOf);
    if (!references) {
      setStatus(canvasId, nodeId, { status: 'error', errorDetails: REFERENCES_LOST_TEXT });
      return;
    }
    const picture = await onePicture(ai, used, prompt, references, controller.signal);
    await landPicture(canvasId, nodeId, picture, {
      generationType: references.length > 0 ? 'edit' : 'generation',
      model,
      size: used.size,
      quality: used.quality,
      count: '1',
      prompt,
      ...(edit ? { references: saved.references } : {}),
    });
  } catch (error) {
    if (!controller.signal.aborted && !isAbort(error)) setStatus(canvasId, nodeId, { status: 'error', errorDetails: errorText(error) });
  } finally {
    finishTask(nodeId, controller);
  }
}
