// Where a preview's bytes come from, and the text a failed reply gives.
import { fileRawUrl } from '../../shell/api';

export interface PreviewFile {
  fileId?: string;
  name: string;
  mime?: string;
  size?: number;
  requestUrl?: string;
  /** a file picked but not uploaded yet */
  file?: File;
  // library records
  syncStatus?: string;
  lastSyncError?: string;
  syncedAt?: string;
  downloadable?: boolean;
  url?: string;
}

const isLibraryRecord = (file: PreviewFile) =>
  file.syncStatus !== undefined || file.lastSyncError !== undefined || file.syncedAt !== undefined || file.downloadable !== undefined;

/** `requestUrl`, else `url`, else (not for a library record, which may still be syncing) the raw address of the id. */
export function previewAddress(file: PreviewFile): string {
  if (file.requestUrl?.trim()) return file.requestUrl.trim();
  if (file.url?.trim()) return file.url.trim();
  if (file.fileId && !isLibraryRecord(file)) return fileRawUrl(file.fileId);
  return '';
}

/** The address resolved against the device base (the page's origin when there is none). */
export function resolveAddress(address: string, deviceBase: string, pageOrigin: string): string {
  const base = (deviceBase || pageOrigin).replace(/\/+$/, '');
  if (/^(blob|data):/i.test(address) || /^[a-z][a-z0-9+.-]*:\/\//i.test(address)) return address;
  const baseUrl = new URL(`${base}/`);
  if (address.startsWith('//')) return `${baseUrl.protocol}${address}`;
  if (address.startsWith('/api/relay/')) return `${baseUrl.origin}${address}`;
  if (address.startsWith('/')) return `${base}${address}`;
  return new URL(address, baseUrl).href;
}

/** First non-blank JSON error field, else the body unless it is an HTML page, else the status text. */
export function replyErrorText(status: number, statusText: string, body: string): string {
  try {
    const parsed = JSON.parse(body) as Record<string, unknown>;
    if (parsed && typeof parsed === 'object') {
      for (const key of ['error', 'message', 'msg', 'detail']) {
        const value = parsed[key];
        if (typeof value === 'string' && value.trim()) return value.trim();
      }
    }
  } catch {
    // not JSON
  }
  const text = body.trim();
  if (text && !/^<(!doctype\s+html|html)[\s>]/i.test(text)) return text;
  return statusText.trim() || `请求失败（${status}）`;
}
