// Which of the editor's menus and dialogs is open; every one closes with its node or the canvas.
import { create } from 'zustand';

export interface ChromeState {
  contextMenu: { nodeId: string; x: number; y: number } | null;
  infoNodeId: string | null;
  viewNodeId: string | null;
  defaultsOpen: boolean;
  customiseOpen: boolean;
}

const closed = (): ChromeState => ({ contextMenu: null, infoNodeId: null, viewNodeId: null, defaultsOpen: false, customiseOpen: false });

export const useChromeStore = create<ChromeState>()(() => closed());

export const closeChrome = (): void => useChromeStore.setState(closed());

/** Menus and dialogs of nodes that are gone close. */
export function closeForMissing(present: (nodeId: string) => boolean): void {
  const { contextMenu, infoNodeId, viewNodeId } = useChromeStore.getState();
  const patch: Partial<ChromeState> = {};
  if (contextMenu && !present(contextMenu.nodeId)) patch.contextMenu = null;
  if (infoNodeId && !present(infoNodeId)) patch.infoNodeId = null;
  if (viewNodeId && !present(viewNodeId)) patch.viewNodeId = null;
  if (Object.keys(patch).length) useChromeStore.setState(patch);
}
