/** The first `limit` code points of a text, never splitting a surrogate pair. */
export function cutCodePoints(text: string, limit: number): string {
  return Array.from(text).slice(0, limit).join('');
}
