// Answers one plug-in frame's calls over its own port: each known method has a handler, every
// answer goes back to that port only, and a failure travels back as the call's error. A frame
// may cancel a call it made; streamed parts come back as `delta` messages.
import { readHostMessage } from '../protocol';
import type { CallScope } from './aiCalls';

export type CallHandler = (args: readonly unknown[], scope: CallScope) => unknown;
export type CallHandlers = Partial<Record<string, CallHandler>>;

export type CallAnswer = { type: 'result'; id: string; value: unknown } | { type: 'result'; id: string; error: string };

// DOMExceptions are not Errors everywhere: read the message of anything that has one
const messageOf = (error: unknown): string => {
  const { message, name } = (error && typeof error === 'object' ? error : {}) as { message?: unknown; name?: unknown };
  return typeof message === 'string' && message ? message : typeof name === 'string' && name ? name : String(error);
};

/** The answer to one call; never throws. */
export async function answerCall(method: string, id: string, args: readonly unknown[], handlers: CallHandlers, scope: CallScope): Promise<CallAnswer> {
  const handler = handlers[method];
  if (!handler) return { type: 'result', id, error: `${method} is not available here` };
  try {
    const value = await handler(args, scope);
    return { type: 'result', id, value: value ?? null };
  } catch (error) {
    return { type: 'result', id, error: messageOf(error) };
  }
}

const isCancel = (data: unknown): data is { type: 'cancel'; id: string } =>
  !!data && typeof data === 'object' && (data as { type?: unknown }).type === 'cancel' && typeof (data as { id?: unknown }).id === 'string';

/** Serves `port` until the returned function is called; calls still running are cancelled then. */
export function serveCalls(port: MessagePort, handlers: CallHandlers): () => void {
  const running = new Map<string, AbortController>();
  const send = (message: unknown) => {
    try {
      port.postMessage(message);
    } catch (error) {
      // a value that cannot cross (a function, a DOM node) fails the call instead
      const id = (message as { id: string }).id;
      port.postMessage({ type: 'result', id, error: messageOf(error) });
    }
  };
  const onMessage = ({ data }: MessageEvent) => {
    if (isCancel(data)) return void running.get(data.id)?.abort();
    const message = readHostMessage(data);
    if (message?.type !== 'call' || running.has(message.id)) return;
    const controller = new AbortController();
    running.set(message.id, controller);
    const scope: CallScope = {
      signal: controller.signal,
      delta: (value) => !controller.signal.aborted && send({ type: 'delta', id: message.id, value }),
    };
    void answerCall(message.method, message.id, message.args, handlers, scope).then((answer) => {
      running.delete(message.id);
      send(answer);
    });
  };
  port.addEventListener('message', onMessage);
  port.start();
  return () => {
    port.removeEventListener('message', onMessage);
    for (const controller of running.values()) controller.abort();
    running.clear();
  };
}
