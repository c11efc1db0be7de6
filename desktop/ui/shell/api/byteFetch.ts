// The one fetch for a file's bytes from any address. Device credentials go only to the device's own
// origin and base path; anything else is fetched without credentials, cookies or referrer.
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

export interface ByteFetchOptions {
  signal?: AbortSignal;
  onProgress?(loaded: number, total: number): void;
}

export interface ByteReply {
  ok: boolean;
  status: number;
  /** The reply's content type, '' when none. */
  type: string;
  blob: Blob;
}

/**
 * "file:<id>" becomes the file's raw address (without `mc`: headers authenticate), a device path
 * ("/api/…") a device address; full addresses pass as they are.
 */
export function deviceFetchUrl(target: string): string {
  if (target.startsWith('file:')) return deviceUrl(path`/api/files/${target.slice('file:'.length)}/raw`);
  if (target.startsWith('/') && !target.startsWith('//')) return deviceUrl(target);
  return target;
}

export const isDeviceAddress = (url: string) => isUnderBase(url, connection.getBase());

function send(url: string, device: boolean, init: DeviceFetchInit): Promise<Response> {
  const common = { method: init.method ?? 'GET', body: init.body, signal: init.signal };
  if (device) return fetch(url, { ...common, headers: { ...(init.headers ?? {}), ...authHeader() } });
  return fetch(url, { ...common, headers: init.headers ?? {}, credentials: 'omit', referrerPolicy: 'no-referrer' });
}

const tokenRefused = (reply: Response) =>
  reply.status === 401 && (getAuthToken() !== '' || connection.isRelay());

/** Fetches a device file, path or any address; a refused device token is recovered once. */
export async function fetchDevice(target: string, init: DeviceFetchInit = {}): Promise<Response> {
  const url = deviceFetchUrl(target);
  const device = isDeviceAddress(url);
  const reply = await send(url, device, init);
  if (!device || !tokenRefused(reply)) return reply;
  const recover = tokenRecoveryHandler();
  if (recover && (await recover())) return send(url, device, init);
  return reply;
}

/** Bytes of a device file or address; a failed reply throws an ApiError carrying its status. */
export async function fetchDeviceBlob(target: string, signal?: AbortSignal): Promise<Blob> {
  const reply = await fetchDevice(target, { signal });
  if (!reply.ok) throw new ApiError(reply.status, reply.statusText || `HTTP ${reply.status}`);
  return reply.blob();
}

async function readBody(reply: Response, onProgress?: ByteFetchOptions['onProgress']): Promise<Blob> {
  const type = reply.headers.get('Content-Type') ?? '';
  if (!onProgress || !reply.body) return reply.blob();
  const total = Number(reply.headers.get('Content-Length')) || 0;
  const reader = reply.body.getReader();
  const parts: Uint8Array[] = [];
  let loaded = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    parts.push(value);
    loaded += value.byteLength;
    onProgress(loaded, total);
  }
  return new Blob(parts as BlobPart[], { type });
}

/** The reply of any address with its bytes read whole, reporting progress as they arrive. */
export async function fetchBytes(target: string, options: ByteFetchOptions = {}): Promise<ByteReply> {
  const reply = await fetchDevice(target, { signal: options.signal });
  const blob = await readBody(reply, options.onProgress);
  return { ok: reply.ok, status: reply.status, type: reply.headers.get('Content-Type') ?? '', blob };
}
