// Downloading one device file. The bytes are always read through the device byte fetch (with the
// device's headers): a plain link to the raw address would carry the hub token into the
// browser's download history in relay mode. The desktop web view saves no downloads itself, so
// there they are written into Downloads; a browser downloads the fetched bytes.
import { fetchBytes } from '../../shell/api';
import { path } from '../../shell/device/path';
import { isDesktop, saveToDownloads } from '../../shell/host';
import { notices } from '../../shell/state';
import { browserDownload } from './saveFile';

export interface DeviceFileRef {
  id: string;
  name?: string;
}

async function download(file: DeviceFileRef): Promise<void> {
  try {
    const reply = await fetchBytes(path`/api/files/${file.id}/raw`);
    if (!reply.ok) throw new Error(`下载失败（${reply.status}）`);
    const bytes = new Uint8Array(await reply.blob.arrayBuffer());
    if (isDesktop()) await saveToDownloads(file.name || file.id, bytes);
    else browserDownload(file.name || file.id, bytes);
  } catch (error) {
    notices.error('下载失败', error instanceof Error ? error.message : String(error));
  }
}

export function downloadDeviceFile(file: DeviceFileRef): void {
  void download(file);
}
