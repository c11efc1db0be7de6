// The one byte fetch for device content. Device credentials go only to addresses under the device
// (or relay) base: same origin and inside its base path. Anything else is fetched without them.
import { connection } from '../session/connection';
import { authHeader } from './auth';

export function isUnderDeviceBase(url: string, base: string = connection.getBase()): boolean {
  if (!base) return false;
  try {
    const target = new URL(url, base);
    const root = new URL(base);
    const basePath = root.pathname.replace(/\/+$/, '');
    return target.origin === root.origin && (basePath === '' || target.pathname === basePath || target.pathname.startsWith(`${basePath}/`));
  } catch {
    return false;
  }
}

export interface ByteFetchOptions {
  signal?: AbortSignal;
  /** Bytes received so far and the total when the reply states it. */
  onProgress?: (received: number, total: number | null) => void;
}

async function readAll(response: Response, onProgress?: ByteFetchOptions['onProgress']): Promise<Uint8Array> {
  const length = Number(response.headers.get('Content-Length'));
  const total = Number.isFinite(length) && length > 0 ? length : null;
  if (!response.body || !onProgress) return new Uint8Array(await response.arrayBuffer());
  const reader = response.body.getReader();
  const parts: Uint8Array[] = [];
  let received = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    parts.push(value);
    received += value.length;
    onProgress(received, total);
  }
  const bytes = new Uint8Array(received);
  let offset = 0;
  for (const part of parts) {
    bytes.set(part, offset);
    offset += part.length;
  }
  return bytes;
}

/** The bytes at `url`; a non-OK reply fails with its status number. */
export async function fetchDeviceBytes(url: string, options: ByteFetchOptions = {}): Promise<Uint8Array> {
  const own = isUnderDeviceBase(url);
  const response = await fetch(url, {
    headers: own ? authHeader() : {},
    credentials: own ? 'same-origin' : 'omit',
    signal: options.signal,
  });
  if (!response.ok) throw new Error(String(response.status));
  return readAll(response, options.onProgress);
}
