// JSON bodies that carry big media as data URLs without ever holding a file (or its base64 text)
// twice in memory: the JSON stays small strings, the media is encoded slice by slice into Blob parts.

/** Slices of this many bytes encode to whole base64 groups (a multiple of 3). */
const SLICE_BYTES = 3 * 1024 * 1024;
const MARK = '\u0000media:';

/** The placeholder to put where the `index`th media's data URL belongs. */
export const mediaSlot = (index: number): string => `${MARK}${index}\u0000`;

function base64Of(bytes: Uint8Array): string {
  let text = '';
  for (let at = 0; at < bytes.length; at += 0x8000) text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
  return btoa(text);
}

/** The blob as a data URL, built as Blob parts one slice at a time. */
export async function dataUrlParts(blob: Blob, type = blob.type || 'application/octet-stream'): Promise<Blob> {
  const parts: BlobPart[] = [`data:${type};base64,`];
  for (let at = 0; at < blob.size; at += SLICE_BYTES) {
    const bytes = new Uint8Array(await blob.slice(at, at + SLICE_BYTES).arrayBuffer());
    parts.push(new Blob([base64Of(bytes)]));
  }
  return new Blob(parts);
}

/** JSON text of `value` with each `mediaSlot(i)` string replaced by the data URL of `media[i]`. */
export async function jsonBodyWithMedia(value: unknown, media: Blob[]): Promise<Blob> {
  const text = JSON.stringify(value);
  // the slot as it reads inside JSON text: the NUL characters come out escaped
  const open = JSON.stringify(MARK).slice(1, -1);
  const close = JSON.stringify('\u0000').slice(1, -1);
  const parts: BlobPart[] = [];
  let last = 0;
  for (let at = text.indexOf(open); at >= 0; at = text.indexOf(open, last)) {
    const end = text.indexOf(close, at + open.length);
    parts.push(text.slice(last, at));
    parts.push(await dataUrlParts(media[Number(text.slice(at + open.length, end))]));
    last = end + close.length;
  }
  parts.push(text.slice(last));
  return new Blob(parts, { type: 'application/json' });
}
