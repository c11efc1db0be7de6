export interface Viewport {
  x: number;
  y: number;
  k: number;
}
export interface Point {
  x: number;
  y: number;
}
export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

export const MIN_SCALE = 0.05;
export const MAX_SCALE = 5;
export const PAN_THRESHOLD = 3;
export const FOCUS_MS = 450;
export const VIEWPORT_SETTLE_MS = 500;

const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));
export const clampScale = (k: number): number => clamp(k, MIN_SCALE, MAX_SCALE);

export const toWorld = (view: Viewport, screen: Point): Point => ({ x: (screen.x - view.x) / view.k, y: (screen.y - view.y) / view.k });
export const toScreen = (view: Viewport, world: Point): Point => ({ x: world.x * view.k + view.x, y: world.y * view.k + view.y });

/** The view at scale k that puts a node's centre in the middle of a box of the given size. */
export const centredOn = (node: { position: Point; width: number; height: number }, k: number, box: { width: number; height: number }): Viewport => ({
  k,
  x: box.width / 2 - (node.position.x + node.width / 2) * k,
  y: box.height / 2 - (node.position.y + node.height / 2) * k,
});

/** Zooms to scale k keeping the world point under `anchor` (screen) where it is. */
export function zoomTo(view: Viewport, k: number, anchor: Point): Viewport {
  const next = clampScale(k);
  const world = toWorld(view, anchor);
  return { x: anchor.x - world.x * next, y: anchor.y - world.y * next, k: next };
}

/** One wheel step: factor 1.1^(−deltaY/100) about the pointer. */
export const wheelZoom = (view: Viewport, deltaY: number, pointer: Point): Viewport =>
  zoomTo(view, view.k * Math.pow(1.1, -deltaY / 100), pointer);

/** The zoom slider runs 5…500 %. */
export const scaleToPercent = (k: number): number => Math.round(clampScale(k) * 100);
export const percentToScale = (percent: number): number => clampScale(percent / 100);

export const sliderZoom = (view: Viewport, percent: number, size: { width: number; height: number }): Viewport =>
  zoomTo(view, percentToScale(percent), { x: size.width / 2, y: size.height / 2 });

export const resetViewport = (size: { width: number; height: number }): Viewport => ({ x: size.width / 2, y: size.height / 2, k: 1 });

/** The view that centres a node at min(0.6·vw/w, 0.6·vh/h), limited to 0.05…1.5. */
export function focusViewport(node: Rect, size: { width: number; height: number }): Viewport {
  const k = clamp(Math.min((0.6 * size.width) / Math.max(1, node.width), (0.6 * size.height) / Math.max(1, node.height)), MIN_SCALE, 1.5);
  const cx = node.x + node.width / 2;
  const cy = node.y + node.height / 2;
  return { x: size.width / 2 - cx * k, y: size.height / 2 - cy * k, k };
}

export const easeOutCubic = (t: number): number => 1 - Math.pow(1 - clamp(t, 0, 1), 3);

export const interpolateViewport = (from: Viewport, to: Viewport, t: number): Viewport => {
  const e = easeOutCubic(t);
  return { x: from.x + (to.x - from.x) * e, y: from.y + (to.y - from.y) * e, k: from.k + (to.k - from.k) * e };
};

/** The world rectangle the screen shows. */
export const visibleWorld = (view: Viewport, size: { width: number; height: number }): Rect => ({
  x: -view.x / view.k,
  y: -view.y / view.k,
  width: size.width / view.k,
  height: size.height / view.k,
});

export const grow = (rect: Rect, by: number): Rect => ({ x: rect.x - by, y: rect.y - by, width: rect.width + 2 * by, height: rect.height + 2 * by });

export const overlaps = (a: Rect, b: Rect): boolean =>
  a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

export const contains = (outer: Rect, inner: Rect): boolean =>
  inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width && inner.y + inner.height <= outer.y + outer.height;

export const containsPoint = (rect: Rect, p: Point): boolean => p.x >= rect.x && p.x <= rect.x + rect.width && p.y >= rect.y && p.y <= rect.y + rect.height;

export const rectFromPoints = (a: Point, b: Point): Rect => ({
  x: Math.min(a.x, b.x),
  y: Math.min(a.y, b.y),
  width: Math.abs(a.x - b.x),
  height: Math.abs(a.y - b.y),
});
