// Test archives that lie: the central directory rewritten after the fact.
const EOCD_SIGNATURE = 0x06054b50;

/** Rewrites the declared unpacked size of central-directory entries (all, or those `pick` chooses by their order). */
export function declareSize(zip: Uint8Array, size: number, pick: (index: number) => boolean = () => true): Uint8Array {
  const copy = zip.slice();
  const view = new DataView(copy.buffer);
  let eocd = copy.byteLength - 22;
  while (view.getUint32(eocd, true) !== EOCD_SIGNATURE) eocd--;
  // walk the directory itself: media may hold a directory signature of its own
  for (let at = view.getUint32(eocd + 16, true), index = 0; index < view.getUint16(eocd + 10, true); index++) {
    if (pick(index)) view.setUint32(at + 24, size, true);
    at += 46 + view.getUint16(at + 28, true) + view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
  }
  return copy;
}
