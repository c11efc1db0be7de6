// A node's picture as bytes in the page: read through the device byte fetch, never drawn from a
// cross-origin address, so canvases stay untainted and no token goes into a URL.
import { fetchDeviceBlob } from '../../shell/api/byteFetch';
import { fileRawUrl } from '../../shell/api/mediaUrls';
import { dataUrlBlob } from '../../shared/dataUrl';
import type { CanvasNode } from '../documents/types';

export const PICTURE_LOAD_FAILED = '图片加载失败,请重试';

export async function pictureBlob(node: CanvasNode, signal?: AbortSignal): Promise<Blob> {
  const { storageKey, content } = node.metadata;
  if (typeof storageKey === 'string' && storageKey.startsWith('file:')) return fetchDeviceBlob(fileRawUrl(storageKey.slice('file:'.length)), signal);
  if (typeof content !== 'string' || content === '') throw new Error(PICTURE_LOAD_FAILED);
  if (content.startsWith('data:')) return dataUrlBlob(content);
  return fetchDeviceBlob(content, signal);
}

export interface LoadedPicture {
  blob: Blob;
  bitmap: ImageBitmap;
  url: string;
  width: number;
  height: number;
  release(): void;
}

/** The picture decoded, with an object URL for the dialog's own <img>; release() frees both. */
export async function loadPicture(node: CanvasNode, signal?: AbortSignal): Promise<LoadedPicture> {
  try {
    const blob = await pictureBlob(node, signal);
    const bitmap = await createImageBitmap(blob);
    const url = URL.createObjectURL(blob);
    return {
      blob,
      bitmap,
      url,
      width: bitmap.width,
      height: bitmap.height,
      release() {
        bitmap.close();
        URL.revokeObjectURL(url);
      },
    };
  } catch (error) {
    if (signal?.aborted) throw error;
    throw new Error(PICTURE_LOAD_FAILED);
  }
}
