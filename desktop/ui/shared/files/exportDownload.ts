// Saving one device file the user asked for: the desktop's save dialog, or a browser download.
import { fetchBytes } from '../../shell/api';
import { path as devicePath } from '../../shell/device/path';
import { isDesktop, saveAs } from '../../shell/host';
import { dialogs } from '../../shell/state';
import { browserDownload } from './saveFile';

const TEXT = {
  saved: '已保存',
  savedTo: (path: string) => `文件已保存到:\n${path}`,
  failed: '下载失败',
};


export async function exportDeviceFile(file: { id: string; name: string }): Promise<void> {
  try {
    const reply = await fetchBytes(devicePath`/api/files/${file.id}/raw`);
    if (!reply.ok) throw new Error(String(reply.status));
    const bytes = new Uint8Array(await reply.blob.arrayBuffer());
    if (!isDesktop()) return browserDownload(file.name, bytes);
    const path = await saveAs(file.name, bytes);
    // a cancelled dialog says nothing
    if (path) await dialogs.alert(TEXT.saved, TEXT.savedTo(path));
  } catch (error) {
    await dialogs.alert(TEXT.failed, error instanceof Error ? error.message : String(error));
  }
}
