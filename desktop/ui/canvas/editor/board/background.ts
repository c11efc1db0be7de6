import type { Viewport } from './viewport';

export const DOT_SPACING = 22;
export const LINE_SPACING = 48;
/** Tiles smaller than this hold several grid cells, so one pattern fill stays cheap at any scale. */
const MIN_TILE = 16;

/** Dot radius in CSS pixels: 0.8 below scale 0.12, else 1. */
export const dotRadius = (k: number): number => (k < 0.12 ? 0.8 : 1);

export interface TilePlan {
  /** Grid cells per tile side. */
  cells: number;
  /** Tile side in device pixels, exact and as the integer canvas size. */
  exact: number;
  size: number;
}

export function tilePlan(spacing: number, k: number, ratio: number): TilePlan {
  const cell = spacing * k * ratio;
  const cells = Math.max(1, Math.ceil(MIN_TILE / cell));
  const exact = cell * cells;
  return { cells, exact, size: Math.max(1, Math.ceil(exact)) };
}

function tile(mode: 'dots' | 'lines', plan: TilePlan, k: number, ratio: number, colour: string): HTMLCanvasElement {
  const canvas = document.createElement('canvas');
  canvas.width = canvas.height = plan.size;
  const context = canvas.getContext('2d')!;
  const step = plan.size / plan.cells;
  const unit = plan.size / plan.exact; // device pixels → tile pixels
  context.fillStyle = colour;
  if (mode === 'dots') {
    const r = dotRadius(k) * ratio * unit;
    context.beginPath();
    // the far edges too: a dot on a tile corner is drawn in quarters by its neighbours
    for (let i = 0; i <= plan.cells; i++) {
      for (let j = 0; j <= plan.cells; j++) {
        context.moveTo(i * step + r, j * step);
        context.arc(i * step, j * step, r, 0, Math.PI * 2);
      }
    }
    context.fill();
  } else {
    const width = ratio * unit;
    for (let i = 0; i < plan.cells; i++) {
      context.fillRect(i * step, 0, width, plan.size);
      context.fillRect(0, i * step, plan.size, width);
    }
  }
  return canvas;
}

/** One pattern fill per frame: the grid of the current view, sized by the device pixel ratio. */
export function drawBackground(canvas: HTMLCanvasElement, mode: string, view: Viewport, colour: string): void {
  const context = canvas.getContext('2d');
  if (!context) return;
  context.setTransform(1, 0, 0, 1, 0, 0);
  context.clearRect(0, 0, canvas.width, canvas.height);
  if (mode !== 'dots' && mode !== 'lines') return;
  const ratio = canvas.width / Math.max(1, canvas.clientWidth || canvas.width);
  const plan = tilePlan(mode === 'dots' ? DOT_SPACING : LINE_SPACING, view.k, ratio);
  const pattern = context.createPattern(tile(mode, plan, view.k, ratio, colour), 'repeat');
  if (!pattern) return;
  const scale = plan.exact / plan.size;
  pattern.setTransform(new DOMMatrix().translate((view.x * ratio) % plan.exact, (view.y * ratio) % plan.exact).scale(scale));
  context.fillStyle = pattern;
  context.fillRect(0, 0, canvas.width, canvas.height);
}
