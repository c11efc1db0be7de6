// The order of the app tabs, kept per user and device. Junk in storage counts as no order.

export const DRAG_THRESHOLD_PX = 6;
export const EDGE_ZONE_PX = 40;
export const EDGE_SCROLL_PX = 10;

export function tabOrderKey(userId: unknown, deviceId: string): string {
  const user = userId === undefined || userId === null || userId === '' ? 'guest' : String(userId);
  return `quillmar:app-tabs:${user}:${deviceId || 'local'}`;
}

export function parseTabOrder(text: string | null): string[] {
  try {
    const parsed = JSON.parse(text ?? '[]') as unknown;
    return Array.isArray(parsed) ? parsed.filter((id): id is string => typeof id === 'string') : [];
  } catch {
    return [];
  }
}

/** Stored ids first (those still installed), then the rest in list order. */
export function orderedIds(ids: string[], stored: string[]): string[] {
  const present = new Set(ids);
  const first = stored.filter((id, index) => present.has(id) && stored.indexOf(id) === index);
  const placed = new Set(first);
  return [...first, ...ids.filter((id) => !placed.has(id))];
}

/** The list with one id moved to a new index. */
export function moveId(ids: string[], id: string, to: number): string[] {
  const from = ids.indexOf(id);
  if (from < 0) return ids;
  const target = Math.max(0, Math.min(ids.length - 1, to));
  if (target === from) return ids;
  const next = ids.filter((other) => other !== id);
  next.splice(target, 0, id);
  return next;
}

export const isDrag = (dx: number, dy: number): boolean => Math.hypot(dx, dy) >= DRAG_THRESHOLD_PX;

/** Scroll step for a pointer at x within a strip spanning [left, right]. */
export function edgeScroll(x: number, left: number, right: number): number {
  if (x < left + EDGE_ZONE_PX) return -EDGE_SCROLL_PX;
  if (x > right - EDGE_ZONE_PX) return EDGE_SCROLL_PX;
  return 0;
}
