import { notices } from '../../../shell/state';
import { runMerge } from '../merge/mergeRun';
import { nodeTypeDefinition } from '../../documents/nodeTypes';
import { latestCanvas } from '../state/canvasEdits';
import { retryImage, runImages } from './imageRun';
import { isMediaMode, retryMedia, runMedia } from './mediaRun';
import { runPluginPanel } from './pluginPanel';

/** Node types that generate here; shots answer through their own slice, plug-in types through their panel. */
const SOURCES = new Set(['config', 'image', 'video', 'audio', 'text']);

/**
 * Generates from a node in a mode: a config node into its outputs, a node of the mode into itself,
 * another node into a new one right of it; a merge node joins its videos; a plug-in type with the
 * built-in panel as that panel says.
 */
export async function generateNode(canvasId: string, run: { nodeId: string; mode: string; prompt: string }): Promise<void> {
  const node = latestCanvas(canvasId)?.nodes.find((n) => n.id === run.nodeId);
  if (!node) return;
  if (node.type === 'merge' || (node.type === 'video' && node.metadata.videoFunction === 'merge')) return runMerge(canvasId, node.id);
  if (node.type === 'video' && node.metadata.videoFunction === 'tailframe') {
    notices.info('取上游视频尾帧续镜(即将支持)');
    return;
  }
  const builtinPanel = nodeTypeDefinition(node.type).builtinPanel;
  if (builtinPanel) return runPluginPanel(canvasId, node.id, builtinPanel, run.mode, run.prompt);
  if (SOURCES.has(node.type) && run.mode === 'image') return runImages(canvasId, node.id, run.prompt);
  if (SOURCES.has(node.type) && isMediaMode(run.mode)) return runMedia(canvasId, node.id, run.mode, run.prompt);
  notices.info('该生成方式暂未开放');
}

/** "重试" on a result node, in its own mode. */
export function retryNode(canvasId: string, nodeId: string): void {
  const node = latestCanvas(canvasId)?.nodes.find((n) => n.id === nodeId);
  if (!node) return;
  if (node.type === 'image') void retryImage(canvasId, nodeId);
  else if (isMediaMode(node.type)) void retryMedia(canvasId, nodeId, node.type);
}
