import { notices } from '../../../shell/state';
import { runMerge } from '../merge/mergeRun';
import { latestCanvas } from '../state/canvasEdits';
import { retryImage, runImages } from './imageRun';
import { retryMedia, runMedia, type MediaMode } from './mediaRun';

const MEDIA_MODES = new Set<string>(['video', 'audio', 'text']);
const isMediaMode = (mode: string): mode is MediaMode => MEDIA_MODES.has(mode);

/** Generates from a node in a mode: a config node into its outputs, a media node into itself, a merge node joins its videos. */
export function generateNode(canvasId: string, run: { nodeId: string; mode: string; prompt: string }): void {
  const node = latestCanvas(canvasId)?.nodes.find((n) => n.id === run.nodeId);
  if (!node) return;
  if (node.type === 'merge' || (node.type === 'video' && node.metadata.videoFunction === 'merge')) {
    void runMerge(canvasId, node.id);
    return;
  }
  if (run.mode === 'image' && (node.type === 'config' || node.type === 'image')) {
    void runImages(canvasId, node.id, run.prompt);
    return;
  }
  if (isMediaMode(run.mode) && (node.type === 'config' || node.type === run.mode)) {
    void runMedia(canvasId, node.id, run.mode, run.prompt);
    return;
  }
  notices.info('该生成方式暂未开放');
}

/** "重试" on a result node, in its own mode. */
export function retryNode(canvasId: string, nodeId: string): void {
  const node = latestCanvas(canvasId)?.nodes.find((n) => n.id === nodeId);
  if (!node) return;
  if (node.type === 'image') void retryImage(canvasId, nodeId);
  else if (isMediaMode(node.type)) void retryMedia(canvasId, nodeId, node.type);
}
