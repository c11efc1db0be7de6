// A plug-in type drawn with the built-in prompt panel runs as that panel runs for a config node:
// results land in new nodes wired from the plug-in node, which keeps its type, content and own
// metadata (its prompt and settings stay under `generation`). Only an image run that writes back
// puts the picture into the node itself.
import { notices } from '../../../shell/state';
import type { NodeTypeDefinition } from '../../documents/nodeTypes';
import { runImages } from './imageRun';
import { isMediaMode, runMedia } from './mediaRun';
import { runSelfPicture, selfPrompt } from './selfPicture';

export type BuiltinPanel = NonNullable<NodeTypeDefinition['builtinPanel']>;

export async function runPluginPanel(canvasId: string, nodeId: string, panel: BuiltinPanel, mode: string, prompt: string): Promise<void> {
  if (mode === 'image' && panel.writeBackToSelf) return runSelfPicture(canvasId, nodeId, prompt, panel.promptPrefix);
  // the prefix goes only before words the user wrote: a blank prompt still runs from the inputs
  const sent = selfPrompt(panel.promptPrefix, prompt);
  if (mode === 'image') return runImages(canvasId, nodeId, sent);
  if (isMediaMode(mode)) return runMedia(canvasId, nodeId, mode, sent);
  notices.info('该生成方式暂未开放');
}
