// Opening and downloading one device file. The full viewer comes with the file viewer; until then
// opening shows the raw file in a new window. A download is always read through the device byte
// fetch (headers, never an address carrying the relay token, which a plain link would leave in the
// browser's download history), then written into Downloads on the desktop or handed to the browser
// as a blob download.
import { fetchBytes, fileRawUrl } from '../../shell/api';
import { path } from '../../shell/device/path';
import { isDesktop, saveToDownloads } from '../../shell/host';
import { notices } from '../../shell/state';
import { browserDownload } from './saveFile';

export interface DeviceFileRef {
  id: string;
  name?: string;
}

/** Settles once the file is handed over or the failure is shown. */
export async function downloadDeviceFile(file: DeviceFileRef): Promise<void> {
  try {
    const reply = await fetchBytes(path`/api/files/${file.id}/raw`);
    if (!reply.ok) throw new Error(`下载失败（${reply.status}）`);
    const name = file.name || file.id;
    if (isDesktop()) await saveToDownloads(name, new Uint8Array(await reply.blob.arrayBuffer()));
    else browserDownload(name, reply.blob);
  } catch (error) {
    notices.error('下载失败', error instanceof Error ? error.message : String(error));
  }
}

export function openDeviceFile(file: DeviceFileRef): void {
  window.open(fileRawUrl(file.id), '_blank', 'noopener,noreferrer');
}
