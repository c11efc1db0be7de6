// @vitest-environment node
import http from 'node:http';
import type { AddressInfo } from 'node:net';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startCanvasScripts, type ScriptCallInput, type ScriptRunnerMessage } from './scriptRuntime';

interface Seen {
  method: string;
  url: string;
  headers: http.IncomingHttpHeaders;
  body: string;
}
const seen: Seen[] = [];
let server: http.Server;
let origin = '';

beforeAll(async () => {
  server = http.createServer((req, res) => {
    let body = '';
    req.on('data', (chunk) => (body += chunk));
    req.on('end', () => {
      seen.push({ method: req.method ?? '', url: req.url ?? '', headers: req.headers, body });
      if (req.url?.startsWith('/v1/fail')) return res.writeHead(500).end('{"error":"boom"}');
      res.writeHead(200, { 'Content-Type': 'application/json' }).end(JSON.stringify({ path: req.url, ok: true }));
    });
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
});
afterAll(() => new Promise<void>((resolve) => server.close(() => resolve())));

const call = (script: string, extra: Partial<ScriptCallInput> = {}): ScriptCallInput => ({
  capability: 'image',
  script,
  model: 'm1',
  baseUrl: `${origin}/`,
  apiRoot: `${origin}/v1`,
  apiKey: 'sk-channel-key',
  systemPrompt: '',
  reasoningEffort: 'auto',
  prompt: 'a cat',
  images: [],
  messages: [],
  params: { size: '1:1' },
  ...extra,
});

/** Runs one call through a real port pair; `cancelOn` posts a cancel when a delta with that text arrives. */
function runCall(input: ScriptCallInput, cancelOn?: string) {
  const channel = new MessageChannel();
  startCanvasScripts(channel.port2);
  const deltas: string[] = [];
  return new Promise<{ deltas: string[]; last: ScriptRunnerMessage }>((resolve) => {
    channel.port1.onmessage = (event: MessageEvent<ScriptRunnerMessage>) => {
      const message = event.data;
      if (message.type === 'delta') {
        deltas.push(message.text);
        if (message.text === cancelOn) channel.port1.postMessage({ type: 'cancel' });
        return;
      }
      channel.port1.close();
      resolve({ deltas, last: message });
    };
    channel.port1.postMessage({ type: 'call', call: input });
  });
}

describe('canvas call scripts in the runner', () => {
  it('http sends the channel key in Authorization only, joined to the channel address', async () => {
    seen.length = 0;
    const { last } = await runCall(call("return await http.post('/images/generations', { prompt, model }, { params: { a: 1 } });"));
    expect(last).toEqual({ type: 'result', value: { path: '/v1/images/generations?a=1', ok: true } });
    expect(seen[0].headers.authorization).toBe('Bearer sk-channel-key');
    expect(seen[0].headers['content-type']).toBe('application/json');
    expect(JSON.parse(seen[0].body)).toEqual({ prompt: 'a cat', model: 'm1' });
    expect(seen[0].headers.cookie).toBeUndefined();
  });

  it.each([
    ["return await request({ url: '/x' })", '/v1/x'],
    [`return await request({ url: '${'ORIGIN'}/abs', method: 'POST', data: 'raw' })`, '/abs'],
  ])('request sends no default headers: %s', async (script, path) => {
    seen.length = 0;
    const { last } = await runCall(call(script.replace('ORIGIN', origin)));
    expect(last).toMatchObject({ type: 'result', value: { path } });
    expect(seen[0].headers.authorization).toBeUndefined();
    expect(seen[0].headers['content-type']).not.toBe('application/json');
  });

  it.each([
    ['poll past its time', 'return await poll(() => 1, () => null, { intervalMs: 1, timeoutMs: 5 })', 'poll-timeout', '插件轮询超时，请检查调用脚本或稍后重试'],
    ['a failing status', "return await http.get('/fail')", 'script', 'HTTP 500: {"error":"boom"}'],
    ['a thrown error', "throw new Error('nope')", 'script', 'nope'],
    ['strict mode', 'undeclaredName = 1', 'script', 'undeclaredName is not defined'],
    ['a result that cannot be cloned', 'return () => 1', 'script', expect.stringContaining('could not be cloned')],
  ])('%s fails with its kind and text', async (_, script, kind, message) => {
    const { last } = await runCall(call(script));
    expect(last).toEqual({ type: 'error', kind, message });
  });

  it('poll returns the first value that is neither empty nor false', async () => {
    const script = "let n = 0; return await poll(() => ++n, (v) => (v < 3 ? false : 'done' + v), { intervalMs: 1 })";
    expect((await runCall(call(script))).last).toEqual({ type: 'result', value: 'done3' });
  });

  it('streams deltas, and a cancel ends a waiting script as an abort', async () => {
    const { deltas, last } = await runCall(call("onDelta('a'); onDelta('wait'); await sleep(600000); return 'late'"), 'wait');
    expect(deltas).toEqual(['a', 'wait']);
    expect(last).toMatchObject({ type: 'error', kind: 'abort' });
  });

  it('bytes come back as they are', async () => {
    const { last } = await runCall(call("return new Blob(['png'], { type: 'image/png' })"));
    expect(last.type).toBe('result');
    const blob = (last as { value: Blob }).value;
    expect([blob.type, await blob.text()]).toEqual(['image/png', 'png']);
  });
});
