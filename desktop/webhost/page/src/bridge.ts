// The framework's page-side internals object, placed on the top frame of every page of the
// host's web views before page script runs.

export type InvokeArgs = Record<string, unknown> | ArrayBuffer | Uint8Array;

export interface HostBridge {
  invoke(cmd: string, args?: InvokeArgs): Promise<unknown>;
  transformCallback(fn: (message: unknown) => void, once?: boolean): number;
  unregisterCallback(id: number): void;
  runCallback(id: number, message: unknown): void;
  metadata: { windowLabel: string; webviewLabel: string };
}

declare global {
  interface Window {
    __POLLUX_BRIDGE__?: HostBridge;
  }
}

/** True inside the desktop host; asked afresh on every call. */
export function isDesktopHost(): boolean {
  return typeof window !== 'undefined' && '__POLLUX_BRIDGE__' in window;
}

export function bridge(): HostBridge {
  const b = typeof window !== 'undefined' ? window.__POLLUX_BRIDGE__ : undefined;
  if (!b) throw new Error('not running inside the desktop host');
  return b;
}

/**
 * Calls a host command. Resolves with the JSON result, or an ArrayBuffer for byte results;
 * rejects with the host's value (a text, or an object for some commands).
 * Uint8Array/ArrayBuffer members of `args` travel as arrays of numbers; a bare Uint8Array
 * or ArrayBuffer is sent as a raw byte payload.
 */
export function invoke<T = unknown>(cmd: string, args?: InvokeArgs): Promise<T> {
  try {
    return bridge().invoke(cmd, args) as Promise<T>;
  } catch (error) {
    return Promise.reject(error instanceof Error ? error.message : String(error));
  }
}

export function transformCallback<T>(fn: (message: T) => void, once = false): number {
  return bridge().transformCallback(fn as (message: unknown) => void, once);
}
