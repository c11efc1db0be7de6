// The page-wide image lightbox: one image list at a time.
import { create } from 'zustand';

export interface LightboxState {
  list: string[];
  index: number;
  open: (current: string, others?: readonly string[]) => void;
  step: (by: 1 | -1) => void;
  close: () => void;
}

/** The images without duplicates or empty entries; the current one first when the list lacks it. */
export function lightboxList(current: string, others: readonly string[] = []): { list: string[]; index: number } {
  const list = [...new Set(others.map((image) => image.trim()).filter(Boolean))];
  const wanted = current.trim();
  if (!wanted) return { list, index: 0 };
  if (!list.includes(wanted)) list.unshift(wanted);
  return { list, index: list.indexOf(wanted) };
}

export const useLightbox = create<LightboxState>((set) => ({
  list: [],
  index: 0,
  open: (current, others) => set(lightboxList(current, others)),
  step: (by) => set((state) => ({ index: Math.min(state.list.length - 1, Math.max(0, state.index + by)) })),
  close: () => set({ list: [], index: 0 }),
}));

let returnTo: HTMLElement | null = null;

/** Opens the lightbox; focus goes back to the element that had it when it closes. */
export function openLightbox(current: string, others?: readonly string[]) {
  returnTo = document.activeElement instanceof HTMLElement ? document.activeElement : null;
  useLightbox.getState().open(current, others);
}

export function returnFocus() {
  returnTo?.focus();
  returnTo = null;
}
