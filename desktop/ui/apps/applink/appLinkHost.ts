import { errorShape } from '../errorShape';
import type { AppLinkManager } from './AppLinkManager';
import { runAppLinkAction } from './runAction';

/** `app-link://request` as the desktop host emits it to the main window. */
export interface AppLinkRequestEvent {
  request_id?: unknown;
  app_id?: unknown;
  action?: unknown;
  payload?: unknown;
}

export interface AppLinkHostPorts {
  listen(handler: (event: AppLinkRequestEvent) => void): Promise<() => void>;
  complete(args: { requestId: string; result: unknown }): Promise<unknown>;
}

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/** The outcome as the host expects it: exactly one of `Ok` and `Err`; a 204 answer becomes null. */
async function outcome(manager: AppLinkManager, event: AppLinkRequestEvent): Promise<unknown> {
  const payload = isObject(event.payload) ? event.payload : {};
  const params = { ...payload, request: isObject(payload.request) ? payload.request : {} };
  try {
    const value = await runAppLinkAction(manager, String(event.app_id ?? ''), event.action, params);
    return { Ok: value ?? null };
  } catch (error) {
    const { message, code, type, status, detail } = errorShape(error);
    return { Err: { message, code, type, status, detail: detail ?? null } };
  }
}

/** Answers every request event; events overlap and are never queued behind each other. */
export async function startAppLinkHost(manager: AppLinkManager, ports: AppLinkHostPorts): Promise<() => void> {
  try {
    return await ports.listen((event) => {
      void outcome(manager, event).then((result) =>
        ports.complete({ requestId: String(event.request_id ?? ''), result }).catch(() => undefined),
      );
    });
  } catch (error) {
    console.error('AppLink broker host 初始化失败', error);
    return () => {};
  }
}
