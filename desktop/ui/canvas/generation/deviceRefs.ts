import { ApiError, fetchDeviceBlob, fileIdFromRawUrl } from '../../shell/api';
import { isUnderBase } from '../../shell/api/deviceUrl';
import { connection } from '../../shell/session/connection';
import { blobDataUrl, dataUrlBlob } from '../../shared/dataUrl';
import { deviceBackend, type StorageBackend } from '../storage/backend';

/** A device file's id when `text` is an address of this device's raw files, never another host's. */
export function deviceFileId(text: string, base = connection.getBase()): string | null {
  const id = fileIdFromRawUrl(text);
  return id && isUnderBase(text, base) ? id : null;
}

async function referenceBytes(text: string, signal?: AbortSignal): Promise<Blob> {
  if (text.startsWith('data:')) return dataUrlBlob(text);
  try {
    return await fetchDeviceBlob(text, signal);
  } catch (error) {
    if (error instanceof ApiError) throw new Error(`读取资源失败: ${error.status}`);
    throw error;
  }
}

/** "file:<id>" for a reference: kept, read off a device address, or uploaded as "ref.png". */
export async function toDeviceFileRef(text: string, signal?: AbortSignal, backend: StorageBackend = deviceBackend): Promise<string> {
  if (text.startsWith('file:')) return text;
  const id = deviceFileId(text);
  if (id) return `file:${id}`;
  const blob = await referenceBytes(text, signal);
  const typed = blob.type ? blob : new Blob([blob], { type: 'image/png' });
  return `file:${await backend.upload(typed, 'ref.png')}`;
}

/**
 * A reference as providers receive it: device files and addresses as data URLs of their bytes
 * (the device's addresses and tokens never leave the app); data and outside URLs as they are.
 */
export async function referenceDataUrl(text: string, signal?: AbortSignal): Promise<string> {
  if (text.startsWith('data:')) return text;
  if (!text.startsWith('file:') && !deviceFileId(text) && !isUnderBase(text, connection.getBase())) return text;
  return blobDataUrl(await referenceBytes(text, signal));
}
