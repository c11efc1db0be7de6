import { path } from '../device/path';
import { connection } from '../session/connection';
import { ApiError } from './ApiError';
import { authHeader, getAuthToken, tokenRecoveryHandler } from './auth';
import { deviceUrl, isUnderBase } from './deviceUrl';

export interface DeviceFetchInit {
  method?: string;
  headers?: Record<string, string>;
  body?: BodyInit;
  signal?: AbortSignal;
}

/** "file:<id>" becomes the file's raw address (without `mc`: headers authenticate); other texts pass unchanged. */
export function deviceFetchUrl(urlOrKey: string): string {
  if (urlOrKey.startsWith('file:')) return deviceUrl(path`/api/files/${urlOrKey.slice('file:'.length)}/raw`);
  return urlOrKey;
}

/**
 * The one fetch for device bytes: device headers go only to addresses under the device base, every
 * other address is fetched without credentials. A refused device token is recovered once.
 */
export async function fetchDevice(urlOrKey: string, init: DeviceFetchInit = {}, isRetry = false): Promise<Response> {
  const url = deviceFetchUrl(urlOrKey);
  const own = isUnderBase(url, connection.getBase());
  const headers = { ...(init.headers ?? {}), ...(own ? authHeader() : {}) };
  const reply = await fetch(url, {
    method: init.method ?? 'GET',
    headers,
    body: init.body,
    signal: init.signal,
    credentials: 'omit',
    referrerPolicy: 'no-referrer',
  });
  if (reply.ok || !own || isRetry) return reply;
  const refused = reply.status === 401 && (getAuthToken() !== '' || connection.isRelay());
  const recover = tokenRecoveryHandler();
  if (refused && recover && (await recover())) return fetchDevice(urlOrKey, init, true);
  return reply;
}

/** Bytes of a device file or address; a failed reply throws an ApiError carrying its status. */
export async function fetchDeviceBlob(urlOrKey: string, signal?: AbortSignal): Promise<Blob> {
  const reply = await fetchDevice(urlOrKey, { signal });
  if (!reply.ok) throw new ApiError(reply.status, reply.statusText || `HTTP ${reply.status}`);
  return reply.blob();
}
