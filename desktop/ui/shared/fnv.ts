/** FNV-1a 32-bit over the UTF-16 code units of a text, unsigned. */
export function fnv1a32(text: string): number {
  let hash = 2166136261;
  for (let i = 0; i < text.length; i++) {
    hash ^= text.charCodeAt(i);
    hash = Math.imul(hash, 16777619) >>> 0;
  }
  return hash;
}

/** The same hash in base 36. */
export const fnv1a36 = (text: string): string => fnv1a32(text).toString(36);
