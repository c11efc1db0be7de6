import { isDesktop, showSaveDialog, writeFile } from '../shell/host';

export interface SaveRequest {
  filename: string;
  bytes: Uint8Array;
  mime?: string;
}

function download({ filename, bytes, mime }: SaveRequest): void {
  const url = URL.createObjectURL(new Blob([bytes as BlobPart], { type: mime || 'application/octet-stream' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = filename;
  link.rel = 'noopener';
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 0);
}

/** On the desktop the native save dialog then a file write; in a browser a download. True when saved. */
export async function saveOrDownload(request: SaveRequest): Promise<boolean> {
  if (!isDesktop()) {
    download(request);
    return true;
  }
  const target = await showSaveDialog({ defaultPath: request.filename });
  if (!target) return false;
  await writeFile(target, request.bytes);
  return true;
}
