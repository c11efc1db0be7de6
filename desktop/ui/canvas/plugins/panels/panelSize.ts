// How tall a plug-in's dialog frame is drawn: the height the frame reports, kept on screen.
export const PANEL_DEFAULT_HEIGHT = 240;
export const PANEL_MIN_HEIGHT = 80;

/** The frame's height in pixels: reported (default until it reports), within 80 and ¾ of the window. */
export function panelHeight(reported: number | null, windowHeight: number): number {
  const most = Math.max(PANEL_MIN_HEIGHT, Math.floor(windowHeight * 0.75));
  const wanted = reported === null ? PANEL_DEFAULT_HEIGHT : Math.ceil(reported);
  return Math.min(most, Math.max(PANEL_MIN_HEIGHT, wanted));
}
