// The tool runner of the live page: canvas tools on the open canvas, site tools on the area's stores.
import { fetchDeviceBlob } from '../../../shell/api';
import { dataUrlBlob } from '../../../shared/dataUrl';
import { readAiConfig, useAiConfigStore } from '../../ai/configStore';
import { assetStore } from '../../assets/deviceAssets';
import { useCanvasStore } from '../../documents/canvasStore';
import { useEditorStore, type CanvasSnapshot } from '../../editor/state/editorStore';
import { emptyPromptSource } from '../../pages/promptSource';
import { alreadyStored, storeMedia } from '../../storage/media';
import type { ToolRunner } from '../agentTurn';
import { studioCommands } from '../studioCommands';
import { runCanvasTool } from './canvasTools';
import { isCanvasTool, isSiteTool, TOOL_CATALOGUE } from './catalogue';
import { runSiteTool, type SiteToolDeps } from './siteTools';

/** A picture the agent names, stored on the device: data URLs decoded here, device files kept, others fetched. */
async function storeImage(url: string) {
  const kept = alreadyStored(url, 'image');
  if (kept) return kept;
  const blob = url.startsWith('data:') ? dataUrlBlob(url) : await fetchDeviceBlob(url);
  if (!blob.type.startsWith('image/')) throw new Error('not an image');
  return storeMedia(blob, 'image');
}

const siteDeps = (navigate: (path: string) => void): SiteToolDeps => ({
  navigate,
  config: () => readAiConfig(),
  updateConfig: (field, value) => useAiConfigStore.getState().updateConfig(field, value),
  dispatchImage: (fields) => studioCommands.getState().dispatchImage(fields),
  dispatchVideo: (fields) => studioCommands.getState().dispatchVideo(fields),
  tasks: () => studioCommands.getState().tasks,
  canvases: () => useCanvasStore.getState(),
  prompts: emptyPromptSource,
  loadAssets: async () => {
    await assetStore.getState().ensureLoaded();
    return assetStore.getState();
  },
  addAsset: (asset) => assetStore.getState().addAsset(asset),
  storeImage,
});

/** The page's tools; site tools see the canvas as it was when the turn began. */
export function pageTools(navigate: (path: string) => void): ToolRunner {
  const deps = siteDeps(navigate);
  return {
    catalogue: TOOL_CATALOGUE,
    run(name, args, snapshot) {
      if (isCanvasTool(name)) {
        const { canvasContext, applyStoryboard } = useEditorStore.getState();
        return Promise.resolve(runCanvasTool(name, args, { context: canvasContext, applyStoryboard }));
      }
      if (isSiteTool(name)) return runSiteTool(name, args, deps, (snapshot as CanvasSnapshot | undefined) ?? null);
      return undefined;
    },
  };
}
