// The agent side panel: its width (kept in local storage), open state and chosen agent.
import { create } from 'zustand';

export const WIDTH_KEY = 'canvas-agent-panel-width';
export const AGENT_KEY = 'canvas-agent-selected';
export const MIN_WIDTH = 360;
export const MAX_WIDTH = 760;
export const DEFAULT_WIDTH = 440;
export const PANEL_MOTION_MS = 500;

export const clampWidth = (value: unknown): number => {
  const width = Number(value);
  return Number.isFinite(width) && String(value ?? '').trim() !== '' ? Math.min(MAX_WIDTH, Math.max(MIN_WIDTH, Math.round(width))) : DEFAULT_WIDTH;
};

function readStored(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

function writeStored(key: string, value: string): void {
  try {
    localStorage.setItem(key, value);
  } catch {
    // a full or refused storage only loses the preference
  }
}

interface AgentPanelState {
  width: number;
  panelOpen: boolean;
  /** Mounted on first open and kept, so the conversation survives closing. */
  panelMounted: boolean;
  /** Set for the length of the closing motion; the panel ignores pointer input meanwhile. */
  panelClosing: boolean;
  agentId: string;
  /** Follows a drag without touching storage; `setWidth` keeps the final width. */
  previewWidth(width: number): void;
  setWidth(width: number): void;
  setAgent(id: string): void;
  openPanel(): void;
  closePanel(): void;
  togglePanel(): void;
}

let closingTimer: ReturnType<typeof setTimeout> | undefined;

function stopClosing(): void {
  clearTimeout(closingTimer);
  closingTimer = undefined;
}

export const useAgentPanel = create<AgentPanelState>()((set, get) => ({
  width: clampWidth(readStored(WIDTH_KEY)),
  panelOpen: false,
  panelMounted: false,
  panelClosing: false,
  agentId: readStored(AGENT_KEY) ?? '',
  previewWidth: (width) => set({ width: clampWidth(width) }),
  setWidth: (width) => {
    const kept = clampWidth(width);
    writeStored(WIDTH_KEY, String(kept));
    set({ width: kept });
  },
  setAgent: (agentId) => {
    writeStored(AGENT_KEY, agentId);
    set({ agentId });
  },
  openPanel: () => {
    stopClosing();
    set({ panelOpen: true, panelMounted: true, panelClosing: false });
  },
  closePanel: () => {
    if (!get().panelOpen) return;
    stopClosing();
    set({ panelOpen: false, panelClosing: true });
    closingTimer = setTimeout(() => {
      closingTimer = undefined;
      set({ panelClosing: false });
    }, PANEL_MOTION_MS);
  },
  togglePanel: () => (get().panelOpen ? get().closePanel() : get().openPanel()),
}));

export interface ToolChip {
  name: string;
  label: string;
  status: 'running' | 'done';
}

export interface PanelMessage {
  id: string;
  role: 'user' | 'assistant';
  text: string;
  tools: ToolChip[];
}

/** A tool end marks the last running chip of that name done. */
export function finishChip(tools: readonly ToolChip[], name: string): ToolChip[] {
  const at = tools.map((tool) => tool.name === name && tool.status === 'running').lastIndexOf(true);
  return at < 0 ? [...tools] : tools.map((tool, i) => (i === at ? { ...tool, status: 'done' } : tool));
}

/** An error line goes under the text so far. */
export const withError = (text: string, error: string): string => `${text}${text ? '\n' : ''}⚠️ ${error}`;
