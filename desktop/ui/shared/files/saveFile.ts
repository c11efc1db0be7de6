// Handing a file to the user. A browser always downloads it; inside the desktop host, a file the
// user saves goes through the host's save dialog, while a generated export goes straight to the
// Downloads folder (the desktop web view saves no downloads itself).
import { fetchDeviceBlob } from '../../shell/api';
import { isDesktop, saveToDownloads, showSaveDialog, writeFile } from '../../shell/host';
import { dataUrlBlob } from '../dataUrl';

export interface SaveRequest {
  filename: string;
  bytes: Uint8Array;
  mime?: string;
}

/** A browser download of bytes or a blob under the given name. */
export function browserDownload(name: string, data: Blob | Uint8Array): void {
  const blob = data instanceof Uint8Array ? new Blob([data as BlobPart], { type: 'application/octet-stream' }) : data;
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.rel = 'noopener';
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 0);
}

/** On the desktop the native save dialog then a file write; in a browser a download. True when saved. */
export async function saveOrDownload({ filename, bytes, mime }: SaveRequest): Promise<boolean> {
  if (!isDesktop()) {
    browserDownload(filename, new Blob([bytes as BlobPart], { type: mime || 'application/octet-stream' }));
    return true;
  }
  const target = await showSaveDialog({ defaultPath: filename });
  if (!target) return false;
  await writeFile(target, bytes);
  return true;
}

async function contentBlob(content: Blob | string): Promise<Blob> {
  if (typeof content !== 'string') return content;
  if (content.startsWith('data:')) return dataUrlBlob(content);
  return fetchDeviceBlob(content);
}

/** Saves a blob or the bytes behind a URL under `name` as `saveOrDownload` does. False when the user cancels. */
export async function saveFileAs(content: Blob | string, name: string): Promise<boolean> {
  const blob = await contentBlob(content);
  return saveOrDownload({ filename: name, bytes: new Uint8Array(await blob.arrayBuffer()), mime: blob.type });
}

/** A file made in the page (an export): the Downloads folder on the desktop, a download in a browser. */
export async function downloadGenerated(name: string, text: string, mime: string): Promise<void> {
  if (isDesktop()) {
    await saveToDownloads(name, new TextEncoder().encode(text));
    return;
  }
  browserDownload(name, new Blob([text], { type: mime }));
}
