import { hubBase } from '../session/buildSettings';
import { parseJsonText } from '../device/failure';

export const HUB_BIND_TIMEOUT_MS = 15000;

export class HubError extends Error {
  readonly status: number;
  constructor(message: string, status: number) {
    super(message);
    this.name = 'HubError';
    this.status = status;
  }
}

export interface BoundDevice {
  device_id: string;
  address: string;
  name: string;
}

/** True for a failure caused by an abort or a time-out (the bind fallback needs to tell them apart). */
export function isAbortOrTimeout(error: unknown): boolean {
  const name = (error as { name?: unknown } | null)?.name;
  return name === 'AbortError' || name === 'TimeoutError';
}

/** Aborts with a TimeoutError after `ms`; timers are the page's so tests can drive them. */
function timeoutSignal(ms: number): { signal: AbortSignal; cancel: () => void } {
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(new DOMException('timed out', 'TimeoutError')), ms);
  return { signal: controller.signal, cancel: () => clearTimeout(timer) };
}

/** A hub call: non-2xx fails with the body's `error`, else the status text; 204 has no body. */
export async function hubRequest<T>(path: string, init: RequestInit, timeoutMs: number): Promise<T> {
  const { signal, cancel } = timeoutSignal(timeoutMs);
  try {
    const reply = await fetch(`${hubBase()}${path}`, { ...init, signal });
    if (reply.status === 204) return undefined as T;
    const body = parseJsonText(await reply.text()) as { error?: unknown } | undefined;
    if (!reply.ok) {
      const message = typeof body?.error === 'string' && body.error ? body.error : reply.statusText;
      throw new HubError(message, reply.status);
    }
    return body as T;
  } catch (error) {
    // fetch rejects with the signal's reason on abort; keep it recognisable as a time-out
    if (signal.aborted) throw signal.reason ?? error;
    throw error;
  } finally {
    cancel();
  }
}

export function bindWithCode(bindCode: string, hubToken: string): Promise<BoundDevice> {
  return hubRequest<BoundDevice>(
    '/api/bind',
    {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${hubToken}` },
      body: JSON.stringify({ bind_code: bindCode }),
    },
    HUB_BIND_TIMEOUT_MS,
  );
}
