// A plug-in node whose built-in panel writes back to itself: one picture generated from its
// prompt (after the plug-in's prefix) lands in the node itself, with the pictures of its
// connected nodes of other types as references.
import { notices } from '../../../shell/state';
import { readAiConfig } from '../../ai/configStore';
import { maxReferenceImages } from '../../ai/models';
import type { CanvasConnection, CanvasNode } from '../../documents/types';
import { isAbort } from '../../generation/errors';
import { latestCanvas, updateNode } from '../state/canvasEdits';
import { keptReferences, landPicture, onePicture, preparedReferences } from './imageRun';
import { effectiveParams } from './params';
import { finishTask, registerTask } from './taskRegistry';

const filled = (value: unknown) => typeof value === 'string' && value !== '';

/** The prompt sent: the plug-in's prefix, then the user's words; blank when the user wrote nothing. */
export const selfPrompt = (prefix: string | undefined, prompt: string): string => (prompt.trim() ? `${prefix ?? ''}${prompt}` : '');

/** Connected nodes with content of another type than the node's own, each once, in connection order. */
export function selfReferences(node: CanvasNode, nodes: readonly CanvasNode[], connections: readonly CanvasConnection[]): CanvasNode[] {
  const byId = new Map(nodes.map((n) => [n.id, n]));
  const seen = new Set<string>();
  const found: CanvasNode[] = [];
  for (const c of connections) {
    const otherId = c.toNodeId === node.id ? c.fromNodeId : c.fromNodeId === node.id ? c.toNodeId : null;
    const other = otherId ? byId.get(otherId) : undefined;
    if (!other || seen.has(other.id) || other.type === node.type || !filled(other.metadata.content)) continue;
    seen.add(other.id);
    found.push(other);
  }
  return found;
}

const setMetadata = (canvasId: string, id: string, metadata: Record<string, unknown>) =>
  updateNode(canvasId, id, (n) => ({ ...n, metadata: { ...n.metadata, ...metadata } }));

export async function runSelfPicture(canvasId: string, nodeId: string, userPrompt: string, prefix: string | undefined): Promise<void> {
  const record = latestCanvas(canvasId);
  const node = record?.nodes.find((n) => n.id === nodeId);
  const prompt = selfPrompt(prefix, userPrompt);
  if (!record || !node || !prompt) return;
  const ai = readAiConfig();
  const params = effectiveParams('image', node, ai, record.generationDefaults);
  const kept = keptReferences(selfReferences(node, record.nodes, record.connections), maxReferenceImages(ai, params.model));
  setMetadata(canvasId, nodeId, { status: 'loading', prompt: userPrompt, errorDetails: undefined });
  const controller = registerTask(nodeId, nodeId);
  try {
    const references = await preparedReferences(ai, params.model, kept, controller.signal);
    const picture = await onePicture(ai, params, prompt, references, controller.signal);
    await landPicture(canvasId, nodeId, picture, { prompt: userPrompt, model: params.model });
  } catch (error) {
    if (controller.signal.aborted || isAbort(error)) {
      setMetadata(canvasId, nodeId, { status: 'idle' });
      return;
    }
    const message = error instanceof Error && error.message ? error.message : '生成失败';
    setMetadata(canvasId, nodeId, { status: 'error', errorDetails: message });
    notices.error(message);
  } finally {
    finishTask(nodeId, controller);
  }
}
