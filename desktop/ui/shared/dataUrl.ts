/** Bytes of a data URL, decoded slice by slice so big ones are never held as one decoded string. */
export function dataUrlBlob(dataUrl: string): Blob {
  const comma = dataUrl.indexOf(',');
  const head = dataUrl.slice(5, comma);
  const type = head.split(';')[0];
  const body = dataUrl.slice(comma + 1);
  if (!head.endsWith(';base64')) return new Blob([decodeURIComponent(body)], { type });
  // a multiple of 4, so every slice decodes on its own; small enough that each slice's text and
  // bytes die young instead of piling up as large objects until a full collection
  const SLICE = 64 * 1024;
  // each decoded slice joins the blob at once: the decoded bytes are never all held as arrays
  let blob = new Blob([], { type });
  for (let at = 0; at < body.length; at += SLICE) {
    const text = atob(body.slice(at, at + SLICE));
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i += 1) bytes[i] = text.charCodeAt(i);
    blob = new Blob([blob, bytes], { type });
  }
  return blob;
}

/** A blob as a data URL (for pictures and other small references). */
export function blobDataUrl(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error ?? new Error('读取资源失败'));
    reader.readAsDataURL(blob);
  });
}
