/** A menu under its button: 4 px below, right edges aligned, at least 8 px from the window's right. */
export function menuBelow(button: { bottom: number; right: number }, windowWidth: number): { top: number; right: number } {
  return { top: button.bottom + 4, right: Math.max(8, windowWidth - button.right) };
}
