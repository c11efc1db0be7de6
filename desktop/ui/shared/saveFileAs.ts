import { fetchDeviceBlob } from '../shell/api';
import { dataUrlBlob } from './dataUrl';
import { saveOrDownload } from './saveOrDownload';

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
