import { bridge, invoke, transformCallback } from './bridge';

export interface HostEvent<T> {
  event: string;
  id: number;
  payload: T;
}

export type EventCallback<T> = (event: HostEvent<T>) => void;
export type UnlistenFn = () => void;

/** Listens to a host event in this window; resolves with the function that stops listening. */
export async function listen<T = unknown>(event: string, handler: EventCallback<T>): Promise<UnlistenFn> {
  const callback = transformCallback<HostEvent<T>>(handler);
  let eventId: number;
  try {
    eventId = await invoke<number>('plugin:event|listen', { event, handler: callback });
  } catch (error) {
    bridge().unregisterCallback(callback);
    throw error;
  }
  return () => {
    bridge().unregisterCallback(callback);
    void invoke('plugin:event|unlisten', { event, eventId }).catch(() => {});
  };
}

/** Listens for the next occurrence only. */
export async function once<T = unknown>(event: string, handler: EventCallback<T>): Promise<UnlistenFn> {
  const unlisten = await listen<T>(event, (e) => {
    unlisten();
    handler(e);
  });
  return unlisten;
}

/** Sends an event to the listeners of every window. */
export async function emit(event: string, payload?: unknown): Promise<void> {
  await invoke('plugin:event|emit', { event, payload: payload ?? null });
}

/** Sends an event to the listeners of the window `target`. */
export async function emitTo(target: string, event: string, payload?: unknown): Promise<void> {
  await invoke('plugin:event|emit_to', { target, event, payload: payload ?? null });
}
