// Fetching a file's bytes from any address. Device credentials go only to the device's own origin
// and base path; anything else is fetched without credentials, headers or referrer.
import { connection } from '../session/connection';
import { authHeader, getAuthToken, tokenRecoveryHandler } from './auth';
import { deviceUrl, isUnderBase } from './deviceUrl';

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

/** A device path ("/api/…") becomes a device address; full addresses pass as they are. */
const absolute = (target: string) => (target.startsWith('/') && !target.startsWith('//') ? deviceUrl(target) : target);

export const isDeviceAddress = (url: string) => isUnderBase(url, connection.getBase());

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

async function send(url: string, device: boolean, signal?: AbortSignal): Promise<Response> {
  if (device) return fetch(url, { headers: authHeader(), signal });
  return fetch(url, { credentials: 'omit', referrerPolicy: 'no-referrer', signal });
}

export async function fetchBytes(target: string, options: ByteFetchOptions = {}): Promise<ByteReply> {
  const url = absolute(target);
  const device = isDeviceAddress(url);
  let reply = await send(url, device, options.signal);
  const recover = tokenRecoveryHandler();
  if (device && reply.status === 401 && getAuthToken() !== '' && recover && (await recover())) {
    reply = await send(url, device, options.signal);
  }
  const blob = await readBody(reply, options.onProgress);
  return { ok: reply.ok, status: reply.status, type: reply.headers.get('Content-Type') ?? '', blob };
}
