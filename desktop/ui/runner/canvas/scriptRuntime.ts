/** One call of a user call script, as the app hands it to the runner frame. */
export interface ScriptCallInput {
  capability: 'image' | 'text' | 'video' | 'audio';
  script: string;
  model: string;
  baseUrl: string;
  /** The channel address every relative path is joined to (the channel URL rule applied app-side). */
  apiRoot: string;
  apiKey: string;
  systemPrompt: string;
  reasoningEffort: string;
  prompt: string;
  images: string[];
  messages: unknown[];
  params: Record<string, unknown>;
}

/** What the runner sends back over the call's port. */
export type ScriptRunnerMessage =
  | { type: 'delta'; text: string }
  | { type: 'result'; value: unknown }
  | { type: 'error'; kind: 'abort' | 'poll-timeout' | 'script'; message: string };

/**
 * The canvas runner's bundle: runs one user call script per frame with the call's names in
 * scope. Self-contained (its source text is what crosses into the frame): no imports, no outer
 * names. The app sends `{type:'call', call}` once and may send `{type:'cancel'}`.
 */
export function startCanvasScripts(port: MessagePort): void {
  const POLL_TIMEOUT_TEXT = '插件轮询超时，请检查调用脚本或稍后重试';
  const controller = new AbortController();
  const signal = controller.signal;
  let started = false;

  class PollTimeout extends Error {}
  const abortError = () => new DOMException('请求已取消', 'AbortError');
  const isAbort = (error: unknown) => signal.aborted || (error as { name?: string } | null)?.name === 'AbortError';
  const isEmpty = (value: unknown) => value === undefined || value === null || value === '' || value === false;

  const sleep = (ms: number) =>
    new Promise<void>((resolve, reject) => {
      if (signal.aborted) return reject(abortError());
      const stop = () => {
        clearTimeout(timer);
        reject(abortError());
      };
      const timer = setTimeout(() => {
        signal.removeEventListener('abort', stop);
        resolve();
      }, Math.max(0, Number(ms) || 0));
      signal.addEventListener('abort', stop, { once: true });
    });

  function run(call: ScriptCallInput): Promise<unknown> {
    const absolute = (path: string) => /^https?:/i.test(path);
    const join = (path: string) => (absolute(String(path)) ? String(path) : call.apiRoot + String(path));
    const withQuery = (url: string, params?: Record<string, unknown>) => {
      const entries = Object.entries(params ?? {}).filter(([, v]) => v !== undefined && v !== null);
      if (!entries.length) return url;
      const query = new URLSearchParams(entries.map(([k, v]) => [k, String(v)])).toString();
      return url + (url.includes('?') ? '&' : '?') + query;
    };
    const passesAsIs = (body: unknown) =>
      typeof body === 'string' || body instanceof FormData || body instanceof Blob || body instanceof ArrayBuffer ||
      ArrayBuffer.isView(body) || body instanceof URLSearchParams;
    const readAs = async (reply: Response, type = 'json') => {
      if (type === 'blob') return reply.blob();
      if (type === 'arraybuffer') return reply.arrayBuffer();
      const text = await reply.text();
      if (type === 'text') return text;
      try {
        return JSON.parse(text);
      } catch {
        return text;
      }
    };
    interface RequestOptions {
      method?: string;
      url: string;
      headers?: Record<string, string>;
      params?: Record<string, unknown>;
      data?: unknown;
      responseType?: string;
    }
    const send = async ({ method = 'GET', url, headers = {}, params, data, responseType }: RequestOptions) => {
      const body = data === undefined ? undefined : passesAsIs(data) ? (data as BodyInit) : JSON.stringify(data);
      const reply = await fetch(withQuery(join(url), params), {
        method,
        headers,
        body,
        credentials: 'omit',
        referrerPolicy: 'no-referrer',
        signal,
      });
      if (!reply.ok) {
        const text = await reply.text().catch(() => '');
        throw new Error(`HTTP ${reply.status}${text ? `: ${text.slice(0, 500)}` : ''}`);
      }
      return readAs(reply, responseType);
    };
    interface HttpOptions {
      headers?: Record<string, string>;
      params?: Record<string, unknown>;
      responseType?: string;
    }
    const keyed = (json: boolean, headers?: Record<string, string>) => ({
      Authorization: `Bearer ${call.apiKey}`,
      ...(json ? { 'Content-Type': 'application/json' } : {}),
      ...headers,
    });
    const http = {
      url: (path: string) => join(path),
      post: (path: string, body: unknown, options: HttpOptions = {}) =>
        send({ method: 'POST', url: path, data: body, headers: keyed(!(body instanceof FormData), options.headers), params: options.params, responseType: options.responseType }),
      get: (path: string, options: HttpOptions = {}) =>
        send({ url: path, headers: keyed(false, options.headers), params: options.params, responseType: options.responseType }),
    };
    const request = (options: RequestOptions) => send(options);
    const poll = async (
      requestFn: () => unknown,
      extract: (value: unknown) => unknown,
      options: { intervalMs?: number; timeoutMs?: number } = {},
    ) => {
      const interval = options.intervalMs ?? 2500;
      const deadline = Date.now() + (options.timeoutMs ?? 300000);
      for (;;) {
        if (signal.aborted) throw abortError();
        const value = await extract(await requestFn());
        if (!isEmpty(value)) return value;
        if (Date.now() + interval > deadline) throw new PollTimeout(POLL_TIMEOUT_TEXT);
        await sleep(interval);
      }
    };
    const onDelta = (text: unknown) => port.postMessage({ type: 'delta', text: String(text ?? '') });
    const scope = {
      prompt: call.prompt,
      images: call.images,
      messages: call.messages,
      params: call.params,
      model: call.model,
      baseUrl: call.baseUrl,
      apiKey: call.apiKey,
      systemPrompt: call.systemPrompt,
      reasoningEffort: call.reasoningEffort,
      http,
      request,
      poll,
      sleep,
      signal,
      onDelta,
    };
    const AsyncFunction = Object.getPrototypeOf(async () => {}).constructor as new (...args: string[]) => (
      ...values: unknown[]
    ) => Promise<unknown>;
    const body = new AsyncFunction(...Object.keys(scope), `'use strict';\n${call.script}`);
    return body(...Object.values(scope));
  }

  const reply = (message: ScriptRunnerMessage) => {
    try {
      port.postMessage(message);
    } catch (error) {
      // a result that cannot be cloned (a function, a DOM node) is the script's failure
      port.postMessage({ type: 'error', kind: 'script', message: String((error as Error)?.message ?? error) });
    }
  };

  port.onmessage = (event: MessageEvent) => {
    const data = event.data as { type?: string; call?: ScriptCallInput } | null;
    if (data?.type === 'cancel') return controller.abort();
    if (data?.type !== 'call' || !data.call || started) return;
    started = true;
    Promise.resolve()
      .then(() => run(data.call as ScriptCallInput))
      .then(
        (value) => reply({ type: 'result', value }),
        (error: unknown) => {
          const message = String((error as Error)?.message ?? error);
          const kind = isAbort(error) ? 'abort' : error instanceof PollTimeout ? 'poll-timeout' : 'script';
          reply({ type: 'error', kind, message });
        },
      );
  };
}
