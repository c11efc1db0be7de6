import { insetClip } from '../../shell/layout/employeeTransition';

export const OPEN_MS = 520;
export const BACKDROP_FADE_MS = 300;
const EASE_IN_OUT = 'cubic-bezier(0.65, 0, 0.35, 1)';

export const prefersReducedMotion = (): boolean => {
  try {
    return window.matchMedia?.('(prefers-reduced-motion: reduce)').matches ?? false;
  } catch {
    return false;
  }
};

const boxOf = (element: Element) => {
  const r = element.getBoundingClientRect();
  return { left: r.left, top: r.top, width: r.width, height: r.height };
};

/** The host view grows out of the chosen tile (or shrinks back onto it). */
export function clipGrow(panel: HTMLElement, tile: Element, radius: string, reverse = false): Animation | null {
  if (prefersReducedMotion() || typeof panel.animate !== 'function') return null;
  const from = { clipPath: `${insetClip(boxOf(tile), boxOf(panel))} round ${radius}` };
  const to = { clipPath: 'inset(0px 0px 0px 0px round 0px)' };
  return panel.animate(reverse ? [to, from] : [from, to], { duration: OPEN_MS, easing: EASE_IN_OUT, fill: reverse ? 'forwards' : 'none' });
}

export function fadeOut(element: HTMLElement): Animation | null {
  if (prefersReducedMotion() || typeof element.animate !== 'function') return null;
  return element.animate([{ opacity: 1 }, { opacity: 0 }], { duration: BACKDROP_FADE_MS, fill: 'forwards' });
}

/** Heading from 8 px below (0.35 s), tiles from 12 px (0.4 s) staggered over 0.2 s after 0.06 s. */
export function enterGrid(heading: HTMLElement | null, tiles: HTMLElement[]): void {
  if (prefersReducedMotion()) return;
  heading?.animate?.([{ opacity: 0, transform: 'translateY(8px)' }, { opacity: 1, transform: 'none' }], { duration: 350, easing: 'ease-out' });
  const step = tiles.length > 1 ? 200 / (tiles.length - 1) : 0;
  tiles.forEach((tile, index) =>
    tile.animate?.([{ opacity: 0, transform: 'translateY(12px)' }, { opacity: 1, transform: 'none' }], {
      duration: 400,
      delay: 60 + index * step,
      easing: 'ease-out',
      fill: 'backwards',
    }),
  );
}
