import { bundleSource, type BundleParts } from './bundle';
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

/** A frame the user sees (an artifact page): its own sandbox flags, never `allow-same-origin`. */
export interface VisibleFrame {
  sandbox: string;
  title: string;
  className?: string;
}

interface StartOptions {
  host: RunnerHost;
  /** The runner page (`index`, the bare bootstrap, unless a page carries libraries). */
  page?: string;
  start: (port: MessagePort, parts: BundleParts) => void;
  /** Self-contained functions `start` gets beside the port. */
  parts?: BundleParts;
  signal?: AbortSignal;
}

interface OpenOptions extends StartOptions {
  parent?: HTMLElement;
  visible?: VisibleFrame;
}

function runnerFrame(host: RunnerHost, page: string, visible?: VisibleFrame): HTMLIFrameElement {
  const frame = document.createElement('iframe');
  // foreign code: an opaque origin, nothing of the app's storage, no referrer
  frame.setAttribute('sandbox', visible ? visible.sandbox.replace(/\ballow-same-origin\b/g, '').trim() : 'allow-scripts');
  frame.setAttribute('referrerpolicy', 'no-referrer');
  if (visible) {
    frame.title = visible.title;
    frame.className = visible.className ?? '';
  } else {
    frame.setAttribute('aria-hidden', 'true');
    frame.tabIndex = -1;
    frame.style.cssText = 'position:absolute;width:0;height:0;border:0;visibility:hidden';
  }
  frame.src = runnerPageUrl(host, page);
  return frame;
}

/** Where a runner page lives: its window once it exists, and how it is let go. */
interface RunnerPlace {
  window(): Window | null;
  open(): void;
  remove(): void;
}

/**
 * The handshake with a runner page: it announces itself, gets one port and the bundle, and
 * answers once the bundle owns the port. Messages count only from the page's own window.
 */
function startRunner(place: RunnerPlace, { start, parts, signal }: StartOptions): Promise<RunnerSession> {
  return new Promise((resolve, reject) => {
    const channel = new MessageChannel();
    let timer: ReturnType<typeof setTimeout> | undefined;
    const dispose = () => {
      clearTimeout(timer);
      window.removeEventListener('message', onReady);
      signal?.removeEventListener('abort', onAbort);
      channel.port1.close();
      place.remove();
    };
    const failStart = (error: Error) => {
      dispose();
      reject(error);
    };
    const onAbort = () => failStart(signal?.reason instanceof Error ? signal.reason : new DOMException('Aborted', 'AbortError'));
    const onReady = (event: MessageEvent) => {
      const target = place.window();
      if (!target || event.source !== target || event.data?.type !== 'runner.ready') return;
      window.removeEventListener('message', onReady);
      channel.port1.onmessage = onLoaded;
      target.postMessage({ type: 'port' }, '*', [channel.port2]);
      channel.port1.postMessage({ type: 'bundle', code: bundleSource(start, parts) });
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
    try {
      place.open();
    } catch (error) {
      failStart(error instanceof Error ? error : new RunnerStartError(String(error)));
    }
  });
}

/**
 * A fresh sandboxed frame on the runner host with `start` running inside it. The frame is
 * never reused: each call gets its own, given exactly one port, so nothing one script leaves
 * behind reaches the next.
 */
export function openRunner(options: OpenOptions): Promise<RunnerSession> {
  const { host, page = 'index', parent = document.body, visible } = options;
  const frame = runnerFrame(host, page, visible);
  return startRunner({ window: () => frame.contentWindow, open: () => parent.appendChild(frame), remove: () => frame.remove() }, options);
}

/**
 * The same runner page as a browser window of its own. It is opened without `noopener`: the
 * page needs its opener for the handshake, and its host's policy keeps it sandboxed and opaque.
 * Must be called from the user's click. The window stays open when the session is disposed.
 */
export function openRunnerWindow(options: StartOptions): Promise<RunnerSession> {
  const { host, page = 'index' } = options;
  let opened: Window | null = null;
  return startRunner(
    {
      window: () => opened,
      open: () => {
        opened = window.open(runnerPageUrl(host, page), '_blank');
        if (!opened) throw new RunnerStartError('the window was blocked');
      },
      remove: () => undefined,
    },
    options,
  );
}
