import { isHubTokenRefusal, parseJsonText, readDeviceFailure } from '../device/failure';
import { connection } from '../session/connection';
import { ApiError, unreadableReplyText } from './ApiError';
import { authHeader, getAuthToken, notifyRelayAuthLost, setAuthToken, tokenRecoveryHandler } from './auth';
import { deviceUrl } from './deviceUrl';

export interface DeviceRequestOptions {
  body?: unknown;
  signal?: AbortSignal;
  /** Abort after this many milliseconds. */
  timeoutMs?: number;
  /** Leave out token recovery and the auth-lost reaction (used by recovery itself). */
  bare?: boolean;
  keepalive?: boolean;
}

const MARKET_PREFIX = '/api/market/';

function combinedSignal(signal?: AbortSignal, timeoutMs?: number): { signal?: AbortSignal; done: () => void } {
  if (!timeoutMs) return { signal, done: () => {} };
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(new DOMException('timed out', 'TimeoutError')), timeoutMs);
  const forward = () => controller.abort(signal?.reason);
  if (signal?.aborted) forward();
  signal?.addEventListener('abort', forward, { once: true });
  return {
    signal: controller.signal,
    done: () => {
      clearTimeout(timer);
      signal?.removeEventListener('abort', forward);
    },
  };
}

async function send(method: string, path: string, options: DeviceRequestOptions): Promise<Response> {
  const headers: Record<string, string> = authHeader();
  if (options.body !== undefined) headers['Content-Type'] = 'application/json';
  const { signal, done } = combinedSignal(options.signal, options.timeoutMs);
  try {
    return await fetch(deviceUrl(path), {
      method,
      headers,
      body: options.body === undefined ? undefined : JSON.stringify(options.body),
      signal,
      keepalive: options.keepalive,
    });
  } finally {
    done();
  }
}

async function readSuccess<T>(reply: Response): Promise<T> {
  if (reply.status === 204) return undefined as T;
  const text = await reply.text();
  if (!text) return null as T;
  try {
    return JSON.parse(text) as T;
  } catch {
    // a proxy's page or a truncated body: a failure like any other, not a bare parse error
    throw new ApiError(reply.status, unreadableReplyText(reply.status));
  }
}

/** One call to the device API, with token recovery on a refused token. */
export async function deviceRequest<T = unknown>(
  method: string,
  path: string,
  options: DeviceRequestOptions = {},
  isRetry = false,
): Promise<T> {
  const reply = await send(method, path, options);
  if (reply.ok) return readSuccess<T>(reply);

  const failure = readDeviceFailure(parseJsonText(await reply.text()), reply.statusText);
  const error = new ApiError(reply.status, failure.message, failure.code, failure.details);
  if (options.bare || path.startsWith(MARKET_PREFIX)) throw error;

  const hubRefused = isHubTokenRefusal(connection.isRelay(), reply.status, failure.message);
  const deviceTokenRefused = reply.status === 401 && getAuthToken() !== '';
  const recover = tokenRecoveryHandler();
  if ((hubRefused || deviceTokenRefused) && !isRetry && recover) {
    if (await recover()) return deviceRequest<T>(method, path, options, true);
  }
  if (hubRefused) {
    notifyRelayAuthLost();
  } else if (reply.status === 401 && getAuthToken() !== '') {
    setAuthToken('');
    notifyRelayAuthLost();
  }
  throw error;
}

export const get = <T = unknown>(path: string, options?: DeviceRequestOptions) => deviceRequest<T>('GET', path, options);
export const post = <T = unknown>(path: string, body?: unknown, options?: DeviceRequestOptions) =>
  deviceRequest<T>('POST', path, { ...options, body });
export const put = <T = unknown>(path: string, body?: unknown, options?: DeviceRequestOptions) =>
  deviceRequest<T>('PUT', path, { ...options, body });
export const patch = <T = unknown>(path: string, body?: unknown, options?: DeviceRequestOptions) =>
  deviceRequest<T>('PATCH', path, { ...options, body });
export const del = <T = unknown>(path: string, options?: DeviceRequestOptions) => deviceRequest<T>('DELETE', path, options);
