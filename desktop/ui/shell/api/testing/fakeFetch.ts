import { vi } from 'vitest';

export interface RecordedCall {
  method: string;
  url: string;
  headers: Record<string, string>;
  body: unknown;
  keepalive?: boolean;
  signal?: AbortSignal | null;
}

type Reply = Response | ((call: RecordedCall) => Response | Promise<Response>);

export const json = (value: unknown, status = 200, statusText = ''): Response =>
  new Response(JSON.stringify(value), { status, statusText, headers: { 'Content-Type': 'application/json' } });

export const text = (value: string, status = 200, statusText = '', type = 'text/plain'): Response =>
  new Response(value, { status, statusText, headers: { 'Content-Type': type } });

function headersOf(init?: RequestInit): Record<string, string> {
  const out: Record<string, string> = {};
  new Headers(init?.headers).forEach((value, key) => {
    out[key] = value;
  });
  return out;
}

function bodyOf(init?: RequestInit): unknown {
  const body = init?.body;
  if (typeof body !== 'string') return body;
  try {
    return JSON.parse(body);
  } catch {
    return body;
  }
}

/** A fetch stand-in: routes match "METHOD url-substring" in order of registration; unmatched calls fail. */
export function installFakeFetch() {
  const routes: Array<{ method: string; fragment: string; replies: Reply[] }> = [];
  const calls: RecordedCall[] = [];
  const fetchMock = vi.fn(async (input: RequestInfo | URL, init?: RequestInit) => {
    if (init?.signal?.aborted) throw init.signal.reason ?? new DOMException('aborted', 'AbortError');
    const call: RecordedCall = {
      method: (init?.method ?? 'GET').toUpperCase(),
      url: String(input),
      headers: headersOf(init),
      body: bodyOf(init),
      keepalive: init?.keepalive,
      signal: init?.signal,
    };
    calls.push(call);
    const route = routes.find((r) => r.method === call.method && call.url.includes(r.fragment));
    if (!route) throw new TypeError(`no fake route for ${call.method} ${call.url}`);
    const reply = route.replies.length > 1 ? route.replies.shift()! : route.replies[0];
    return typeof reply === 'function' ? reply(call) : reply.clone();
  });
  vi.stubGlobal('fetch', fetchMock);
  return {
    calls,
    /** Replies in turn; the last one repeats. */
    on(method: string, fragment: string, ...replies: Reply[]) {
      routes.unshift({ method, fragment, replies });
    },
    callsTo(fragment: string) {
      return calls.filter((call) => call.url.includes(fragment));
    },
  };
}

/** A reply that never comes, rejecting only when the request is aborted. */
export function hanging(call: RecordedCall): Promise<Response> {
  return new Promise((_resolve, reject) => {
    call.signal?.addEventListener('abort', () => reject(call.signal?.reason ?? new DOMException('aborted', 'AbortError')));
  });
}
