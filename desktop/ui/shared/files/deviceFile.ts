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
