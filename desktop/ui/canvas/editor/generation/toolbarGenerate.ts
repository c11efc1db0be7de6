import type { CanvasNode, NodeMetadata } from '../../documents/types';
import { latestCanvas, updateNode } from '../state/canvasEdits';
import { generateNode } from './generateNode';
import { generationOf, modeOf } from './params';

/** What the tool bar hands to the workflow: whether a node is one of its units, and a run from it. */
export interface WorkflowHooks {
  isUnit(canvasId: string, nodeId: string): boolean;
  runFrom(canvasId: string, nodeId: string): void;
}

/** The prompt a node runs with on its own: its bar's prompt, else the one its result was made from. */
export function storedPrompt(node: CanvasNode): string {
  const own = generationOf(node.metadata).prompt;
  if (typeof own === 'string' && own.trim()) return own;
  return typeof node.metadata.prompt === 'string' ? node.metadata.prompt : '';
}

/**
 * A node that now has content but came from nowhere (no generation of its own, no source) is
 * marked as generating itself, so later workflow runs treat it as a unit.
 */
export function selfGenerationMark(node: CanvasNode): NodeMetadata | null {
  const m = node.metadata;
  if (!m.content || m.generation || m.sourceNodeId) return null;
  return { ...m, generation: { prompt: '', paramsOverride: {} } };
}

/** "生成" on the node tool bar: the workflow from a unit, else the node in its own mode, then the mark. */
export async function generateFromToolbar(canvasId: string, nodeId: string, workflow: WorkflowHooks): Promise<void> {
  const node = latestCanvas(canvasId)?.nodes.find((n) => n.id === nodeId);
  if (!node) return;
  if (workflow.isUnit(canvasId, nodeId)) return workflow.runFrom(canvasId, nodeId);
  await generateNode(canvasId, { nodeId, mode: modeOf(node), prompt: storedPrompt(node) });
  updateNode(canvasId, nodeId, (n) => {
    const metadata = selfGenerationMark(n);
    return metadata ? { ...n, metadata } : n;
  });
}
