import { fetchDeviceBlob } from '../shell/api';
import { saveOrDownload } from './saveOrDownload';

/** Bytes of a data URL, decoded slice by slice so big ones are never held as one decoded string. */
export function dataUrlBlob(dataUrl: string): Blob {
  const comma = dataUrl.indexOf(',');
  const head = dataUrl.slice(5, comma);
  const type = head.split(';')[0] || 'application/octet-stream';
  const body = dataUrl.slice(comma + 1);
  if (!head.endsWith(';base64')) return new Blob([decodeURIComponent(body)], { type });
  const parts: BlobPart[] = [];
  const SLICE = 4 * 1024 * 1024; // a multiple of 4, so every slice decodes on its own
  for (let at = 0; at < body.length; at += SLICE) {
    const text = atob(body.slice(at, at + SLICE));
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i += 1) bytes[i] = text.charCodeAt(i);
    parts.push(bytes);
  }
  return new Blob(parts, { type });
}

async function contentBlob(content: Blob | string): Promise<Blob> {
  if (typeof content !== 'string') return content;
  if (content.startsWith('data:')) return dataUrlBlob(content);
  return fetchDeviceBlob(content);
}

/**
 * Saves a blob or the bytes behind a URL under `name`: the host's save dialog on the desktop, a
 * download in a browser. False when the user cancels.
 */
export async function saveFileAs(content: Blob | string, name: string): Promise<boolean> {
  const blob = await contentBlob(content);
  return saveOrDownload({ filename: name, bytes: new Uint8Array(await blob.arrayBuffer()), mime: blob.type });
}
