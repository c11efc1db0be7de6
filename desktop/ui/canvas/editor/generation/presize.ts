import type { CanvasNode } from '../../documents/types';

type Size = { width: number; height: number };

/** The boxes empty image and video nodes take their size setting's shape in. */
export const EMPTY_BOUNDS: Record<string, Size> = { image: { width: 340, height: 240 }, video: { width: 420, height: 236 } };

/** The width ÷ height a size setting asks for ("16:9", "1280x720", "16:9-2k"); none for "auto", "adaptive" and the like. */
export function sizeRatio(size: unknown): number | null {
  const match = /^\s*(\d+(?:\.\d+)?)\s*[:x×]\s*(\d+(?:\.\d+)?)\s*(?:-[24]k)?\s*$/i.exec(String(size ?? ''));
  if (!match) return null;
  const [width, height] = [Number(match[1]), Number(match[2])];
  return width > 0 && height > 0 ? width / height : null;
}

/** The largest box of the setting's ratio inside `bounds`; none without a ratio or beyond 1:4 and 4:1. */
export function ratioBox(size: unknown, bounds: Size): Size | null {
  const ratio = sizeRatio(size);
  if (!ratio || ratio > 4 || ratio < 1 / 4) return null;
  return ratio >= bounds.width / bounds.height
    ? { width: bounds.width, height: Math.round(bounds.width / ratio) }
    : { width: Math.round(bounds.height * ratio), height: bounds.height };
}

/** An empty image or video node reshaped to a new size setting around its centre; null when it keeps its box. */
export function emptyNodeBox(node: CanvasNode, size: unknown): Pick<CanvasNode, 'position' | 'width' | 'height'> | null {
  const bounds = EMPTY_BOUNDS[node.type];
  if (!bounds || node.metadata.content) return null;
  const box = ratioBox(size, bounds);
  if (!box || (box.width === node.width && box.height === node.height)) return null;
  const centre = { x: node.position.x + node.width / 2, y: node.position.y + node.height / 2 };
  return { position: { x: centre.x - box.width / 2, y: centre.y - box.height / 2 }, ...box };
}
