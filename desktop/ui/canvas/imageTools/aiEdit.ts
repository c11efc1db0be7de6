// Model edits of a picture (mask edit, new angle): a loading result node right of the source,
// one task per target so "停止" cancels it, the configuration dialog when no model is ready.
import { notices } from '../../shell/state';
import { readAiConfig, useAiConfigStore } from '../ai/configStore';
import { DEFAULT_MODEL_IDS } from '../ai/defaults';
import { resolveRequestConfig } from '../ai/models';
import type { CanvasNode } from '../documents/types';
import { editProviderImages } from '../generation/imageGeneration';
import { isAbort } from '../generation/errors';
import { blobDataUrl } from '../../shared/dataUrl';
import { landPicture } from '../editor/generation/imageRun';
import { finishTask, registerTask } from '../editor/generation/taskRegistry';
import { updateNode } from '../editor/state/canvasEdits';
import { addNodes, buildNode } from './place';
import { resultPosition } from './promptNodes';

export interface PictureEdit {
  prompt: string;
  title: string;
  picture: Blob;
  mask?: Blob;
  failure: string;
}

/** The model to edit with, or null after opening the configuration dialog. */
function readyModel(): string | null {
  const ai = readAiConfig();
  const model = ai.imageModel || DEFAULT_MODEL_IDS.image;
  // platform channels carry no key of their own; a channel without an address is not set up
  if (resolveRequestConfig(ai, model).baseUrl) return model;
  useAiConfigStore.getState().setConfigDialogOpen(true);
  return null;
}

/** Starts the edit; false when it could not start (no model configured). */
export function runPictureEdit(canvasId: string, source: CanvasNode, edit: PictureEdit): boolean {
  const model = readyModel();
  if (!model) return false;
  const target = buildNode({
    type: 'image',
    title: edit.title,
    position: resultPosition({ ...source.position, width: source.width }),
    width: source.width,
    height: source.height,
    metadata: { status: 'loading', prompt: edit.prompt },
  });
  addNodes(canvasId, [target], [[source.id, target.id]], [target.id]);
  void (async () => {
    const controller = registerTask(target.id, target.id);
    try {
      const ai = readAiConfig();
      const reference = { name: `${source.title || source.id}.png`, type: edit.picture.type || 'image/png', dataUrl: await blobDataUrl(edit.picture) };
      const mask = edit.mask ? { name: 'mask.png', type: 'image/png', dataUrl: await blobDataUrl(edit.mask) } : undefined;
      const [image] = await editProviderImages(ai, { ...resolveRequestConfig(ai, model), count: '1' }, edit.prompt, model, [reference], mask, controller.signal);
      if (!image) throw new Error(edit.failure);
      await landPicture(canvasId, target.id, image.dataUrl, { model, prompt: edit.prompt, generationType: 'edit' });
    } catch (error) {
      if (controller.signal.aborted || isAbort(error)) return;
      const message = (error instanceof Error && error.message) || edit.failure;
      updateNode(canvasId, target.id, (n) => ({ ...n, metadata: { ...n.metadata, status: 'error', errorDetails: message } }));
      notices.error(message);
    } finally {
      finishTask(target.id, controller);
    }
  })();
  return true;
}
