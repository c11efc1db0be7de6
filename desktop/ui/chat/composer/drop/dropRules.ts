// Files dropped on the desktop client arrive as paths with a drop position: the rules that turn
// them into files for the composer.

export const DROP_TEXT = {
  zone: '松开以添加文件',
  partlyAdded: '部分文件未添加',
} as const;

export const DROP_MAX_BYTES = 52_428_800;

/** The last segment of a dropped path (either separator), or "file". */
export const droppedName = (path: string) => path.split(/[\\/]/).filter(Boolean).pop() || 'file';

export interface Rect {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/** A point is over the zone when it lies in its rectangle and what is drawn there belongs to it. */
export const overZone = (point: { x: number; y: number }, rect: Rect, topmostInZone: boolean) =>
  topmostInZone && point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;

export const failureLine = (name: string, reason: string) => `${name}：${reason}`;
