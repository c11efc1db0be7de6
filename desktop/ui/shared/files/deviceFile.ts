// Opening and downloading one device file. The full viewer and the save routine come with the file
// viewer; until then opening shows the raw file in a new window and a download is the browser's
// own, both from the file's raw address.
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

export function openDeviceFile(file: DeviceFileRef): void {
  window.open(fileRawUrl(file.id), '_blank', 'noopener,noreferrer');
}
