// The left side panel's open state and width, kept across page loads.
import { useSyncExternalStore } from 'react';

export const SIDE_PANEL_WIDTH_KEY = 'canvas-side-panel-width';
export const SIDE_PANEL_OPEN_KEY = 'canvas-side-panel-open';
export const SIDE_PANEL_MIN = 220;
export const SIDE_PANEL_MAX = 480;
export const SIDE_PANEL_DEFAULT = 280;

export const clampPanelWidth = (value: unknown): number => {
  const n = typeof value === 'number' ? value : Number.parseFloat(String(value ?? ''));
  return Number.isFinite(n) ? Math.min(SIDE_PANEL_MAX, Math.max(SIDE_PANEL_MIN, Math.round(n))) : SIDE_PANEL_DEFAULT;
};

const listeners = new Set<() => void>();
const read = () => ({ open: localStorage.getItem(SIDE_PANEL_OPEN_KEY) !== '0', width: clampPanelWidth(localStorage.getItem(SIDE_PANEL_WIDTH_KEY) ?? SIDE_PANEL_DEFAULT) });
let current = { open: true, width: SIDE_PANEL_DEFAULT };
let loaded = false;

function write(next: { open: boolean; width: number }) {
  current = next;
  localStorage.setItem(SIDE_PANEL_OPEN_KEY, next.open ? '1' : '0');
  localStorage.setItem(SIDE_PANEL_WIDTH_KEY, String(next.width));
  listeners.forEach((l) => l());
}

const snapshot = () => {
  if (!loaded) {
    current = read();
    loaded = true;
  }
  return current;
};

export function useSidePanel() {
  const state = useSyncExternalStore((l) => (listeners.add(l), () => listeners.delete(l)), snapshot);
  return {
    ...state,
    setOpen: (open: boolean) => write({ ...snapshot(), open }),
    setWidth: (width: number) => write({ ...snapshot(), width: clampPanelWidth(width) }),
  };
}
