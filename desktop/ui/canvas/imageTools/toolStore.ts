// Which image tool is open, on which node. The editor calls openImageTool; the dialogs load lazily.
import { create } from 'zustand';

export type ImageTool = 'crop' | 'split' | 'upscale' | 'superResolution' | 'maskEdit' | 'angle';

interface ToolState {
  tool: ImageTool | null;
  canvasId: string | null;
  nodeId: string | null;
}

export const useImageToolStore = create<ToolState>()(() => ({ tool: null, canvasId: null, nodeId: null }));

export const openImageTool = (tool: ImageTool, canvasId: string, nodeId: string): void => useImageToolStore.setState({ tool, canvasId, nodeId });

export const closeImageTool = (): void => useImageToolStore.setState({ tool: null, canvasId: null, nodeId: null });
