import { notices } from '../../../shell/state';
import { latestCanvas } from '../state/canvasEdits';
import { runConfigImages } from './imageRun';

/**
 * Generates from a node in a mode. Config nodes' image batches run here; the other flows (video,
 * audio, streamed text, a node generating into itself) are not wired to the board yet.
 */
export function generateNode(canvasId: string, run: { nodeId: string; mode: string; prompt: string }): void {
  const node = latestCanvas(canvasId)?.nodes.find((n) => n.id === run.nodeId);
  if (!node) return;
  if (node.type === 'config' && run.mode === 'image') {
    void runConfigImages(canvasId, node.id, run.prompt);
    return;
  }
  notices.info('该生成方式暂未开放');
}
