// The step shown in the right-hand tool detail panel.
import { create } from 'zustand';
import type { ToolStep } from '../engine/types';

interface ToolDetailState {
  step: ToolStep | null;
  open(step: ToolStep): void;
  close(): void;
}

export const useToolDetail = create<ToolDetailState>((set) => ({
  step: null,
  open: (step) => set({ step }),
  close: () => set({ step: null }),
}));
