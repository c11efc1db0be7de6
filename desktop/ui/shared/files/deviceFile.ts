// Opening and downloading one device file. The full viewer comes with the file viewer; until then
// opening shows the raw file in a new window. The desktop web view saves no downloads itself, so
// there a download is read through the device byte fetch and written into Downloads; a browser
// downloads from the file's raw address.
import { fetchBytes, fileRawUrl } from '../../shell/api';
import { path } from '../../shell/device/path';
import { isDesktop, saveToDownloads } from '../../shell/host';
import { notices } from '../../shell/state';

export interface DeviceFileRef {
  id: string;
  name?: string;
}

async function saveIntoDownloads(file: DeviceFileRef): Promise<void> {
  try {
    const reply = await fetchBytes(path`/api/files/${file.id}/raw`);
    if (!reply.ok) throw new Error(`下载失败（${reply.status}）`);
    await saveToDownloads(file.name || file.id, new Uint8Array(await reply.blob.arrayBuffer()));
  } catch (error) {
    notices.error('下载失败', error instanceof Error ? error.message : String(error));
  }
}

export function downloadDeviceFile(file: DeviceFileRef): void {
  if (isDesktop()) {
    void saveIntoDownloads(file);
    return;
  }
  const link = document.createElement('a');
  link.href = fileRawUrl(file.id);
  link.download = file.name ?? '';
  link.rel = 'noopener noreferrer';
  document.body.append(link);
  link.click();
  link.remove();
}

export function openDeviceFile(file: DeviceFileRef): void {
  window.open(fileRawUrl(file.id), '_blank', 'noopener,noreferrer');
}
