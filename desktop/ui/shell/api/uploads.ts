import { isHubTokenRefusal, parseJsonText } from '../device/failure';
import { connection } from '../session/connection';
import { ApiError } from './ApiError';
import { authHeader, notifyRelayAuthLost } from './auth';
import { deviceUrl } from './deviceUrl';

export interface UploadProgress {
  loaded: number;
  total: number;
  percent: number;
}

export function uploadPercent(loaded: number, total: number): number {
  if (total === 0) return 0;
  return Math.min(100, Math.round((loaded / total) * 100));
}

/** Uploads a file to the device's file store, with progress (XMLHttpRequest reports it, fetch does not). */
export function uploadFile<T = unknown>(
  file: File | Blob,
  libId?: string | null,
  onProgress?: (progress: UploadProgress) => void,
  folderId?: string | null,
  signal?: AbortSignal,
): Promise<T> {
  const form = new FormData();
  // a file picked from a folder would otherwise carry its folder path as its name
  if (file instanceof File) form.append('file', file, file.name);
  else form.append('file', file);
  if (libId) form.append('lib_id', libId);
  if (folderId) form.append('folder_id', folderId);

  return new Promise<T>((resolve, reject) => {
    const xhr = new XMLHttpRequest();
    xhr.open('POST', deviceUrl('/api/files'));
    for (const [name, value] of Object.entries(authHeader())) xhr.setRequestHeader(name, value);
    if (onProgress) {
      xhr.upload.onprogress = (event: ProgressEvent) => {
        const total = event.lengthComputable && event.total ? event.total : file.size;
        onProgress({ loaded: event.loaded, total, percent: uploadPercent(event.loaded, total) });
      };
    }
    xhr.onload = () => {
      const body = parseJsonText(xhr.responseText) as { error?: unknown } | undefined;
      if (xhr.status >= 200 && xhr.status < 300) {
        if (body === undefined) reject(new Error('上传响应解析失败'));
        else resolve(body as T);
        return;
      }
      const message = typeof body?.error === 'string' && body.error ? body.error : xhr.statusText;
      if (isHubTokenRefusal(connection.isRelay(), xhr.status, message)) notifyRelayAuthLost();
      reject(new ApiError(xhr.status, message));
    };
    xhr.onerror = () => reject(new Error('网络错误，上传失败'));
    xhr.onabort = () => reject(new Error('上传已取消'));
    if (signal) {
      if (signal.aborted) {
        reject(new Error('上传已取消'));
        return;
      }
      signal.addEventListener('abort', () => xhr.abort(), { once: true });
    }
    xhr.send(form);
  });
}
