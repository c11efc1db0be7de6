// The picture viewport of the crop, split and mask dialogs: fit, zoom towards the pointer, pan.

export const VIEWPORT_MARGIN = 16;
export const ZOOM_MIN = 1;
export const ZOOM_MAX = 4;
export const ZOOM_STEP = 1.2;

export interface ViewState {
  zoom: number;
  panX: number;
  panY: number;
}

export const initialView = (): ViewState => ({ zoom: 1, panX: 0, panY: 0 });

/** The picture's size at 100 %: fitted inside the area less the margin, never enlarged. */
export function fittedPictureSize(area: { width: number; height: number }, picture: { width: number; height: number }): { width: number; height: number } {
  const roomWidth = Math.max(1, area.width - 2 * VIEWPORT_MARGIN);
  const roomHeight = Math.max(1, area.height - 2 * VIEWPORT_MARGIN);
  const scale = Math.min(1, roomWidth / picture.width, roomHeight / picture.height);
  return { width: picture.width * scale, height: picture.height * scale };
}

const clampZoom = (zoom: number): number => Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, zoom));

/**
 * Zooms by one step in (+1) or out (−1) keeping the point under the pointer in place. The pointer is
 * given relative to the area's centre, where the picture sits at pan (0, 0).
 */
export function zoomAt(view: ViewState, direction: 1 | -1, pointer: { x: number; y: number } = { x: 0, y: 0 }): ViewState {
  const zoom = clampZoom(direction > 0 ? view.zoom * ZOOM_STEP : view.zoom / ZOOM_STEP);
  const factor = zoom / view.zoom;
  return {
    zoom,
    panX: pointer.x - (pointer.x - view.panX) * factor,
    panY: pointer.y - (pointer.y - view.panY) * factor,
  };
}

export const panBy = (view: ViewState, dx: number, dy: number): ViewState => ({ ...view, panX: view.panX + dx, panY: view.panY + dy });

export const zoomLabel = (view: ViewState): string => `${Math.round(view.zoom * 100)}%`;

export const VIEWPORT_HINT = '滚轮缩放 · 中键或空格+左键拖动画面';
