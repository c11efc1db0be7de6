import type { CanvasRecord } from './types';

const IMAGE_KEY = 'image:';

/** Every image-store key named anywhere in a value: storage keys, reference lists, chat messages. */
function imageKeysIn(value: unknown, into: Set<string>): Set<string> {
  if (typeof value === 'string') {
    if (value.startsWith(IMAGE_KEY)) into.add(value);
  } else if (Array.isArray(value)) {
    for (const item of value) imageKeysIn(item, into);
  } else if (value && typeof value === 'object') {
    for (const item of Object.values(value)) imageKeysIn(item, into);
  }
  return into;
}

/**
 * The stored pictures only the removed canvases named: a key that any kept canvas or template
 * still mentions, in any field, stays.
 */
export function unreferencedImageKeys(removed: readonly CanvasRecord[], kept: readonly CanvasRecord[]): string[] {
  const stillNamed = imageKeysIn(kept, new Set());
  return [...imageKeysIn(removed, new Set())].filter((key) => !stillNamed.has(key));
}
