import { notices } from '../../shell/state';
import { readAiConfig } from '../ai/configStore';
import { maxReferenceImages, supportsFirstLastFrame } from '../ai/models';
import type { AiConfig } from '../ai/types';
import type { CanvasConnection, CanvasNode } from '../documents/types';
import { isAbort } from '../generation/errors';
import { storeVideoResult } from '../generation/storeResults';
import { generateVideo } from '../generation/video/videoTasks';
import { finishTask, registerTask } from '../editor/generation/taskRegistry';
import { latestCanvas, updateNode } from '../editor/state/canvasEdits';
import { assembleShotPrompt } from './shotPrompt';
import { isDirectorKind, shotCast, sourcesOf } from './shotNodes';

const DEFAULT_REFERENCE_CAP = 4;
const str = (value: unknown): string => (typeof value === 'string' ? value : '');

export const referenceCapText = (total: number, max: number): string =>
  `参考图共 ${total} 张超过当前视频模型上限 ${max} 张,已保留前 ${max} 张,丢弃 ${total - max} 张`;

/** A picture reference: the stored key when there is one, else the content. */
const pictureOf = (node: CanvasNode): string => str(node.metadata.storageKey) || str(node.metadata.content);

/** Pictures of connected image nodes and of connected characters, scenes and props (their reference groups too), each once. */
export function shotReferences(shotId: string, nodes: readonly CanvasNode[], connections: readonly CanvasConnection[]): string[] {
  const refs = sourcesOf(shotId, nodes, connections).flatMap((n) => {
    if (n.type === 'image') return [pictureOf(n)];
    if (!isDirectorKind(n.type)) return [];
    const group = Array.isArray(n.metadata.refImageKeys) ? n.metadata.refImageKeys.filter((k): k is string => typeof k === 'string') : [];
    return [pictureOf(n), ...group];
  });
  return [...new Set(refs.filter((r) => r !== ''))];
}

export interface ShotVideoPlan {
  model: string;
  prompt: string;
  config: AiConfig;
  images: string[];
  warning?: string;
}

/** What one shot's video request sends: its own seconds, ratio and resolution, first/last frames or capped references. */
export function shotVideoPlan(all: AiConfig, shot: CanvasNode, nodes: readonly CanvasNode[], connections: readonly CanvasConnection[]): ShotVideoPlan {
  const m = shot.metadata;
  const model = str(m.model) || all.videoModel;
  const prompt = assembleShotPrompt(shot, shotCast(shot.id, nodes, connections));
  const first = str(m.shotFirstFrame);
  const last = str(m.shotEndFrame);
  const config: AiConfig = {
    ...all,
    ...(typeof m.shotDuration === 'number' ? { videoSeconds: String(m.shotDuration) } : {}),
    ...(str(m.size) ? { size: str(m.size) } : {}),
    ...(str(m.vquality) ? { vquality: str(m.vquality) } : {}),
  } as AiConfig;
  if (first && last && supportsFirstLastFrame(all, model)) {
    return { model, prompt, config: { ...config, videoScene: 'flf2v' } as AiConfig, images: [first, last] };
  }
  if (first) return { model, prompt, config, images: [first] };
  const refs = shotReferences(shot.id, nodes, connections);
  const max = maxReferenceImages(all, model) ?? DEFAULT_REFERENCE_CAP;
  if (refs.length <= max) return { model, prompt, config, images: refs };
  return { model, prompt, config, images: refs.slice(0, max), warning: referenceCapText(refs.length, max) };
}

const taskTarget = (shotId: string) => `shot:${shotId}`;

/** "生成本镜视频": the shot turns loading, then holds its video or the error; a cancel says nothing. */
export async function generateShotVideo(canvasId: string, shotId: string): Promise<void> {
  const record = latestCanvas(canvasId);
  const shot = record?.nodes.find((n) => n.id === shotId);
  if (!record || !shot) return;
  const plan = shotVideoPlan(readAiConfig(), shot, record.nodes, record.connections);
  if (plan.warning) notices.info(plan.warning);
  const patch = (metadata: Record<string, unknown>) => updateNode(canvasId, shotId, (n) => ({ ...n, metadata: { ...n.metadata, ...metadata } }));
  const controller = registerTask(taskTarget(shotId), shotId);
  patch({ status: 'loading', errorDetails: undefined, prompt: plan.prompt });
  try {
    const result = await generateVideo(plan.config, plan.model, plan.prompt, { images: plan.images }, controller.signal);
    const stored = await storeVideoResult(result, controller.signal);
    patch({
      status: 'success',
      content: stored.url,
      storageKey: stored.storageKey,
      mimeType: stored.mimeType,
      durationMs: stored.durationMs,
      model: plan.model,
      ...(typeof shot.metadata.shotDuration === 'number' ? { shotDuration: shot.metadata.shotDuration } : {}),
    });
  } catch (error) {
    if (isAbort(error)) patch({ status: 'idle' });
    else patch({ status: 'error', errorDetails: error instanceof Error && error.message ? error.message : '生成失败' });
  } finally {
    finishTask(taskTarget(shotId), controller);
  }
}
