import { bundleSource } from './bundle';
import { runnerPageUrl, type RunnerHost } from './origin';

/** One runner frame with its bundle loaded: talk over `port`, call `dispose` when done. */
export interface RunnerSession {
  port: MessagePort;
  dispose(): void;
}

export class RunnerStartError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'RunnerStartError';
  }
}

// A page that never answers (refused by the host, blocked by policy) fires no error event.
const START_LIMIT_MS = 20_000;

interface OpenOptions {
  host: RunnerHost;
  start: (port: MessagePort) => void;
  signal?: AbortSignal;
  parent?: HTMLElement;
}

function hiddenFrame(host: RunnerHost): HTMLIFrameElement {
  const frame = document.createElement('iframe');
  // foreign code: an opaque origin, nothing of the app's storage, no referrer
  frame.setAttribute('sandbox', 'allow-scripts');
  frame.setAttribute('referrerpolicy', 'no-referrer');
  frame.setAttribute('aria-hidden', 'true');
  frame.tabIndex = -1;
  frame.style.cssText = 'position:absolute;width:0;height:0;border:0;visibility:hidden';
  frame.src = runnerPageUrl(host);
  return frame;
}

/**
 * A fresh sandboxed frame on the runner host with `start` running inside it. The frame is
 * never reused: each call gets its own, given exactly one port, so nothing one script leaves
 * behind reaches the next.
 */
export function openRunner({ host, start, signal, parent = document.body }: OpenOptions): Promise<RunnerSession> {
  return new Promise((resolve, reject) => {
    const frame = hiddenFrame(host);
    const channel = new MessageChannel();
    let timer: ReturnType<typeof setTimeout> | undefined;
    const dispose = () => {
      clearTimeout(timer);
      window.removeEventListener('message', onReady);
      signal?.removeEventListener('abort', onAbort);
      channel.port1.close();
      frame.remove();
    };
    const failStart = (error: Error) => {
      dispose();
      reject(error);
    };
    const onAbort = () => failStart(signal?.reason instanceof Error ? signal.reason : new DOMException('Aborted', 'AbortError'));
    const onReady = (event: MessageEvent) => {
      if (event.source !== frame.contentWindow || event.data?.type !== 'runner.ready') return;
      window.removeEventListener('message', onReady);
      channel.port1.onmessage = onLoaded;
      frame.contentWindow?.postMessage({ type: 'port' }, '*', [channel.port2]);
      channel.port1.postMessage({ type: 'bundle', code: bundleSource(start) });
    };
    const onLoaded = (event: MessageEvent) => {
      const type = event.data?.type;
      if (type === 'runner.failed') failStart(new RunnerStartError(String(event.data.message)));
      if (type !== 'runner.loaded') return;
      clearTimeout(timer);
      channel.port1.onmessage = null;
      signal?.removeEventListener('abort', onAbort);
      resolve({ port: channel.port1, dispose });
    };
    if (signal?.aborted) return onAbort();
    signal?.addEventListener('abort', onAbort, { once: true });
    window.addEventListener('message', onReady);
    timer = setTimeout(() => failStart(new RunnerStartError('runner page did not start')), START_LIMIT_MS);
    parent.appendChild(frame);
  });
}
