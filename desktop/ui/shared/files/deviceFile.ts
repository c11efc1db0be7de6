// Opening and downloading one device file. The full viewer and the save routine come with the file
// viewer; until then a download is the browser's own, from the file's raw address.
import { fileRawUrl } from '../../shell/api';

export interface DeviceFileRef {
  id: string;
  name?: string;
}

export function downloadDeviceFile(file: DeviceFileRef): void {
  const link = document.createElement('a');
  link.href = fileRawUrl(file.id);
  link.download = file.name ?? '';
  link.rel = 'noopener noreferrer';
  document.body.append(link);
  link.click();
  link.remove();
}
