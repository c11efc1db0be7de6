import { fileRawUrl, fetchDeviceBlob } from '../../../shell/api';
import { notices } from '../../../shell/state';
import { dataUrlBlob } from '../../../shared/dataUrl';
import { readAiConfig } from '../../ai/configStore';
import { maxReferenceImages, resolveRequestConfig } from '../../ai/models';
import type { CanvasNode } from '../../documents/types';
import { editProviderImages, generateProviderImages } from '../../generation/imageGeneration';
import { isAbort } from '../../generation/errors';
import { deviceBackend } from '../../storage/backend';
import { dedupUpload } from '../../storage/dedupUpload';
import { editCanvas, latestCanvas, updateNode } from '../state/canvasEdits';
import { batchOutcome, configTargets, fittedBox, referenceLimitText } from './imageTargets';
import { inputsOf } from './inputs';
import { effectiveParams } from './params';
import { assemblePrompt } from './promptAssembly';
import { finishTask, registerTask } from './taskRegistry';
import { upstreamConfig } from './upstream';

const setStatus = (canvasId: string, id: string, metadata: Record<string, unknown>) =>
  updateNode(canvasId, id, (n) => ({ ...n, metadata: { ...n.metadata, ...metadata } }));

function blobToDataUrl(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(blob);
  });
}

/** Device pictures go to providers as data: addresses, never as device links. */
async function referenceData(node: CanvasNode, signal: AbortSignal) {
  const content = String(node.metadata.content ?? '');
  const dataUrl = content.startsWith('data:') ? content : await blobToDataUrl(await fetchDeviceBlob(content, signal));
  return { name: `${node.title || node.id}.png`, type: String(node.metadata.mimeType || 'image/png'), dataUrl };
}

async function naturalSize(blob: Blob) {
  const bitmap = await createImageBitmap(blob).catch(() => null);
  if (!bitmap) return null;
  const size = { width: bitmap.width, height: bitmap.height };
  bitmap.close();
  return size;
}

/** Stores a picture and merges it into the latest version of its target. */
async function landPicture(canvasId: string, targetId: string, dataUrl: string, record: Record<string, unknown>) {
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

/** A config node's image batch: one request per picture, in parallel, under one cancel handle. */
export async function runConfigImages(canvasId: string, configId: string, userPrompt: string): Promise<void> {
  const record = latestCanvas(canvasId);
  const config = record?.nodes.find((n) => n.id === configId);
  if (!record || !config) return;
  const ai = readAiConfig();
  const params = effectiveParams('image', config, ai, record.generationDefaults);
  const assembled = assemblePrompt(config, userPrompt, inputsOf(record, configId));
  const now = Date.now();
  const plan = configTargets(config, record.nodes, record.connections, 'image', params.count, assembled.prompt, (i) => `image-${now}-${i}`);
  editCanvas(canvasId, (latest) => ({
    nodes: [...latest.nodes.map((n) => (plan.reuse.includes(n.id) ? { ...n, metadata: { ...n.metadata, status: 'loading' as const } } : n)), ...plan.add],
    connections: [...latest.connections, ...plan.connections],
  }));
  setStatus(canvasId, configId, { status: 'loading' });
  const targets = [...plan.reuse, ...plan.add.map((n) => n.id)];
  const controller = registerTask(configId, configId);
  const request = resolveRequestConfig(ai, params.model);
  const generation = { generationType: assembled.images.length > 0 ? 'edit' : 'generation', model: params.model, size: params.size, quality: params.quality, background: params.background, count: '1', prompt: assembled.prompt };
  let done = 0;
  let failed = 0;
  const kept = keptReferences(assembled.images, maxReferenceImages(ai, params.model));
  try {
    const references = await Promise.all(kept.map((n) => referenceData(n, controller.signal)));
    const one = { ...request, count: '1', size: String(params.size ?? ''), quality: String(params.quality ?? ''), background: String(params.background ?? '') };
    await Promise.all(
      targets.map(async (target) => {
        try {
          const [image] = references.length > 0
            ? await editProviderImages(ai, one, assembled.prompt, params.model, references, undefined, controller.signal)
            : await generateProviderImages(ai, one, assembled.prompt, params.model, controller.signal);
          if (!image) throw new Error('生成失败');
          await landPicture(canvasId, target, image.dataUrl, generation);
          done += 1;
        } catch (error) {
          if (controller.signal.aborted || isAbort(error)) return;
          failed += 1;
          setStatus(canvasId, target, { status: 'error', errorDetails: error instanceof Error && error.message ? error.message : '生成失败' });
        }
      }),
    );
  } catch (error) {
    if (!controller.signal.aborted) {
      notices.error('准备参考素材失败', error instanceof Error ? error.message : undefined);
      targets.forEach((t) => setStatus(canvasId, t, { status: 'idle' }));
    }
  } finally {
    finishTask(configId, controller);
  }
  if (controller.signal.aborted) return;
  setStatus(canvasId, configId, { status: 'idle' });
  const outcome = batchOutcome(done, failed);
  if (outcome) notices.error(outcome);
}

/** "重试" on a picture: one image regenerated in place from its record, else from its config node. */
export async function retryImage(canvasId: string, nodeId: string): Promise<void> {
  const record = latestCanvas(canvasId);
  const node = record?.nodes.find((n) => n.id === nodeId);
  if (!record || !node) return;
  const root = typeof node.metadata.batchRootId === 'string' ? record.nodes.find((n) => n.id === node.metadata.batchRootId) : undefined;
  const saved = { ...(root?.metadata ?? {}), ...node.metadata };
  const config = upstreamConfig(record.nodes, record.connections, nodeId);
  const ai = readAiConfig();
  const params = effectiveParams('image', config ?? node, ai, record.generationDefaults);
  const assembled = config ? assemblePrompt(config, String(config.metadata.composerContent ?? ''), inputsOf(record, config.id)) : null;
  const prompt = typeof saved.prompt === 'string' && saved.prompt ? saved.prompt : assembled?.prompt ?? '';
  if (!prompt.trim()) {
    notices.info('找不到提示词，无法重试');
    return;
  }
  const model = typeof saved.model === 'string' && saved.model ? saved.model : params.model;
  const values = { size: String(saved.size ?? params.size ?? ''), quality: String(saved.quality ?? params.quality ?? ''), background: String(saved.background ?? params.background ?? '') };
  const controller = registerTask(nodeId, nodeId);
  setStatus(canvasId, nodeId, { status: 'loading', errorDetails: undefined });
  try {
    const references = await Promise.all((assembled?.images ?? []).map((n) => referenceData(n, controller.signal)));
    const one = { ...resolveRequestConfig(ai, model), count: '1', ...values };
    const [image] = references.length > 0
      ? await editProviderImages(ai, one, prompt, model, references, undefined, controller.signal)
      : await generateProviderImages(ai, one, prompt, model, controller.signal);
    if (!image) throw new Error('生成失败');
    await landPicture(canvasId, nodeId, image.dataUrl, { generationType: references.length > 0 ? 'edit' : 'generation', model, ...values, count: '1', prompt });
  } catch (error) {
    if (!controller.signal.aborted && !isAbort(error)) setStatus(canvasId, nodeId, { status: 'error', errorDetails: error instanceof Error && error.message ? error.message : '生成失败' });
  } finally {
    finishTask(nodeId, controller);
  }
}
