// Hooks that record usage without the screens' help: tracked clicks, slow or failed requests and
// page errors. Each hook is installed once per page, even under hot reload or double effects.
import { shortStack, withoutQuery } from './mask';
import { normalisePath } from './normalisePath';

export const AUTO_TRACK_MARK = 'qm.autoTrack';
const SLOW_REQUEST_MS = 3000;
const REPEATS_PER_WINDOW = 5;
const REPEAT_WINDOW_MS = 60000;
const REMEMBERED_REPEAT_KEYS = 200;

const CLICK_SELECTOR =
  'button, a, [role="button"], [role="menuitem"], [role="tab"], [role="option"], [role="checkbox"], [role="switch"], [data-track]';
const RESOURCE_TAGS = new Set(['img', 'video', 'audio', 'script', 'link', 'source']);

export interface AutoTrackEnvironment {
  record(name: string, props: Record<string, unknown>, traceId?: string): void;
  startClickTrace(): string;
  activePage(): string;
  deviceBase(): string;
  homeBase(): string;
  hubBase(): string;
}

type Marked = { [AUTO_TRACK_MARK]?: boolean | Record<string, boolean> };

const repeats = new Map<string, number[]>();

/** False once the same event and message were recorded 5 times within 60 s. */
export function allowRepeat(name: string, message: string, now = Date.now()): boolean {
  if (repeats.size > REMEMBERED_REPEAT_KEYS) repeats.clear();
  const key = `${name}\u0000${message}`;
  const recent = (repeats.get(key) ?? []).filter((at) => now - at < REPEAT_WINDOW_MS);
  if (recent.length >= REPEATS_PER_WINDOW) {
    repeats.set(key, recent);
    return false;
  }
  recent.push(now);
  repeats.set(key, recent);
  return true;
}

/** Records an error event with its message and first stack lines, repeats limited. */
export function recordError(env: Pick<AutoTrackEnvironment, 'record'>, name: string, error: unknown, extra: Record<string, unknown> = {}): void {
  const message = error instanceof Error ? error.message : typeof error === 'string' ? error : String(error);
  if (!allowRepeat(name, message)) return;
  const stack = error instanceof Error ? shortStack(error.stack) : '';
  env.record(name, { message, ...(stack ? { stack } : {}), ...extra });
}

export function clickProperties(element: Element, page: string): Record<string, unknown> {
  const role = element.getAttribute('role') || element.tagName.toLowerCase();
  const trail: string[] = [];
  for (let node: Element | null = element; node && trail.length < 4; node = node.parentElement) {
    const value = node.getAttribute('data-track');
    if (value) trail.unshift(value);
  }
  const collapsed = (element.textContent ?? '').replace(/\s+/g, ' ').trim();
  const showsText = !element.hasAttribute('data-track') && !element.closest('[data-track-mask]') && collapsed.length <= 16;
  const text = showsText ? collapsed : '';
  const target = element.getAttribute('data-track') || element.getAttribute('aria-label') || text || role;
  return { role, path: trail.join('>'), ...(text ? { text } : {}), target, page };
}

function hostKind(url: string, env: AutoTrackEnvironment): string {
  const startsWith = (base: string) => base !== '' && url.startsWith(base);
  if (url.startsWith('/') || startsWith(env.deviceBase())) return 'box';
  if (startsWith(env.homeBase())) return 'home';
  if (startsWith(env.hubBase())) return 'maincenter';
  return 'other';
}

async function errorCode(reply: Response): Promise<unknown> {
  if (!(reply.headers.get('content-type') ?? '').includes('json')) return undefined;
  try {
    const body = (await reply.json()) as { code?: unknown; error?: { code?: unknown } };
    return body?.code ?? body?.error?.code;
  } catch {
    return undefined;
  }
}

function requestTarget(input: RequestInfo | URL, init?: RequestInit): { url: string; method: string } {
  const url = typeof input === 'string' ? input : input instanceof URL ? input.href : input.url;
  const method = init?.method ?? (input instanceof Request ? input.method : 'GET');
  return { url, method: method.toUpperCase() };
}

function installFetchHook(env: AutoTrackEnvironment): void {
  const original = window.fetch as typeof fetch & Marked;
  if (original[AUTO_TRACK_MARK]) return;
  const wrapped = async function trackedFetch(input: RequestInfo | URL, init?: RequestInit): Promise<Response> {
    const { url, method } = requestTarget(input, init);
    if (!/^(https?:|\/)/.test(url) || url.includes('/api/events')) return original(input, init);
    const started = performance.now();
    const base = { method, host: hostKind(url, env), path: normalisePath(url) };
    try {
      const reply = await original(input, init);
      const ms = Math.round(performance.now() - started);
      if (!reply.ok || ms > SLOW_REQUEST_MS) {
        void errorCode(reply.clone()).then((code) =>
          env.record('net.http', { ...base, status: reply.status, ms, ...(code !== undefined ? { code: String(code) } : {}) }),
        );
      }
      return reply;
    } catch (error) {
      const name = (error as Error)?.name ?? 'Error';
      if (name !== 'AbortError') env.record('net.http', { ...base, ms: Math.round(performance.now() - started), error: name });
      throw error;
    }
  } as typeof fetch & Marked;
  wrapped[AUTO_TRACK_MARK] = true;
  window.fetch = wrapped;
}

function installClickHook(env: AutoTrackEnvironment): void {
  document.addEventListener(
    'click',
    (event) => {
      const element = (event.target as Element | null)?.closest?.(CLICK_SELECTOR);
      if (!element) return;
      env.record('ui.click', clickProperties(element, env.activePage()), env.startClickTrace());
    },
    true,
  );
}

function installErrorHooks(env: AutoTrackEnvironment): void {
  window.addEventListener(
    'error',
    (event) => {
      const target = event.target as Element | null;
      const tag = target && target !== (window as unknown) ? target.tagName?.toLowerCase() : '';
      if (tag && RESOURCE_TAGS.has(tag)) {
        const src = target!.getAttribute('src') || target!.getAttribute('href') || '';
        if (allowRepeat('error.resource', src)) env.record('error.resource', { tag, src: withoutQuery(src) });
        return;
      }
      if (!(event instanceof ErrorEvent)) return;
      recordError(env, 'error.js', event.error ?? event.message, { source: normalisePath(event.filename || '') });
    },
    true,
  );
  window.addEventListener('unhandledrejection', (event) => recordError(env, 'error.promise', event.reason));
}

/** Installs the three hooks once per page; a failure is logged and leaves the page working. */
export function installAutoTracking(env: AutoTrackEnvironment): void {
  const flags = ((window as unknown as Marked)[AUTO_TRACK_MARK] ??= {}) as Record<string, boolean>;
  const hooks: [string, (env: AutoTrackEnvironment) => void][] = [
    ['clicks', installClickHook],
    ['fetch', installFetchHook],
    ['errors', installErrorHooks],
  ];
  for (const [name, install] of hooks) {
    if (flags[name]) continue;
    try {
      install(env);
      flags[name] = true;
    } catch (error) {
      console.error('[autoTrack] install failed', error);
    }
  }
}
