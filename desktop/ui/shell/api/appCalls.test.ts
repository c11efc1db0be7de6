import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { connection } from '../session/connection';
import { AppCallError, PROXY_PATH_TEXT, appBridgeCall, appProxyCall, multipartBody } from './appCalls';
import { isSafeAppPath } from './appPath';
import { appBridgeStream, parseEventBlock } from './appStream';
import { DEVICE, HUB, stubBuildSettings } from './testing/env';
import { installFakeFetch, json, text } from './testing/fakeFetch';

let fake: ReturnType<typeof installFakeFetch>;

function useBase(base: string, relay = false) {
  localStorage.setItem('device.apiBase', base);
  if (relay) localStorage.setItem('device.relay', '1');
  localStorage.setItem('mc.token', 'hub');
  connection.load();
}

beforeEach(() => {
  stubBuildSettings();
  localStorage.clear();
  fake = installFakeFetch();
  useBase(DEVICE);
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
});

describe('app paths', () => {
  it.each([
    ['/api/app-bridge/agents', true],
    ['/api/items?page=2&q=../x', true],
    ['api/x', false],
    ['//evil.test/x', false],
    ['/api/../auth/me', false],
    ['/api/%2e%2e/auth/me', false],
    ['/api/%2E./x', false],
    ['/api/./x', false],
    ['/api/kv/a%2fb', true],
    ['/api/kv/x%2f..%2f..', false],
    ['/api/..%2F..%2Fx', false],
    ['/api/a%2E', false],
    ['/api/a%5Cb', false],
    ['/api/a//b', false],
    ['/api/items?next=https://x.test/a//b', true],
    ['/api\\..\\x', false],
    ['/api/%zz', false],
    ['/api/a\u0000b', false],
    ['/api/a?q=\u007f', false],
    ['/api/a%0a', false],
  ])('%s safe: %s', (path, safe) => {
    expect(isSafeAppPath(path)).toBe(safe);
  });

  it('keeps a bridge call on the device when the base has no port', async () => {
    useBase('http://mybox');
    await expect(appBridgeCall('GET', '.attacker.test/x', undefined, 'app-token')).rejects.toBeInstanceOf(AppCallError);
    expect(fake.calls).toHaveLength(0);
  });

  it.each(['/other/x', '/api/../../other', '/api/%2e%2e/%2e%2e/x'])('proxy refuses %s before any request', async (path) => {
    await expect(appProxyCall('app1', 'GET', path, undefined, 't')).rejects.toThrow(PROXY_PATH_TEXT);
    expect(fake.calls).toHaveLength(0);
  });

  it('keeps an app id from escaping its prefix', async () => {
    await expect(appProxyCall('..', 'GET', '/api/x', undefined, 't')).rejects.toThrow(PROXY_PATH_TEXT);
    expect(fake.calls).toHaveLength(0);
  });
});

describe('appBridgeCall', () => {
  it('sends the app token, and the hub token in relay mode', async () => {
    useBase(`${HUB}/api/relay/d1`, true);
    fake.on('POST', '/api/app-bridge/x', json({ ok: 1 }));
    expect(await appBridgeCall('POST', '/api/app-bridge/x', { a: 1 }, 'app-token')).toEqual({ ok: 1 });
    expect(fake.calls[0]).toMatchObject({
      url: `${HUB}/api/relay/d1/api/app-bridge/x`,
      headers: { authorization: 'Bearer app-token', 'x-mc-token': 'hub', 'content-type': 'application/json' },
      body: { a: 1 },
    });
  });

  it.each([
    ['empty text', text(''), {}],
    ['not JSON', text('hello'), { raw: 'hello' }],
    ['JSON', json([1, 2]), [1, 2]],
    ['binary', new Response(new Uint8Array([1, 2, 3]), { headers: { 'Content-Type': 'image/png' } }), { __binary: true, contentType: 'image/png', base64: 'AQID' }],
  ])('reads a %s reply', async (_name, reply, expected) => {
    fake.on('GET', '/api/x', reply);
    expect(await appBridgeCall('GET', '/api/x', undefined, 't')).toEqual(expected);
  });

  it.each([
    ['error text', { error: 'bad', code: 'E' }, 'bad'],
    ['nested error', { error: { message: 'nested', type: 'T' } }, 'nested'],
    ['message', { message: 'msg text' }, 'msg text'],
    ['nothing', {}, '500 Internal'],
  ])('fails with %s', async (_name, body, message) => {
    fake.on('GET', '/api/x', json(body, 500, 'Internal'));
    const error = (await appBridgeCall('GET', '/api/x', undefined, 't').catch((e) => e)) as AppCallError;
    expect(error.message).toBe(message);
    expect(error.status).toBe(500);
    expect(error.detail).toEqual(body);
  });

  it('sends an upload as multipart', async () => {
    fake.on('POST', '/api/files', json({ id: 'f' }));
    await appBridgeCall('POST', '/api/files', { __upload: { base64: 'AQID', name: 'a.png', mime: 'image/png', fields: { lib: 'x' } } }, 't');
    const form = fake.calls[0].body as FormData;
    expect(form).toBeInstanceOf(FormData);
    expect(form.get('lib')).toBe('x');
    const file = form.get('file') as File;
    expect([file.name, file.type, file.size]).toEqual(['a.png', 'image/png', 3]);
  });
});

describe('appProxyCall', () => {
  it('goes to /app/<id> and passes only Idempotency-Key and Accept text headers', async () => {
    fake.on('POST', '/app/', json({ ticket: 't' }));
    await appProxyCall('work plan', 'POST', '/api/user/login', { a: 1 }, 'tok', {
      'idempotency-KEY': 'k1',
      accept: 'application/json',
      Authorization: 'Bearer stolen',
      'X-Other': 'x',
      'Idempotency-Key': 5,
    });
    expect(fake.calls[0].url).toBe(`${DEVICE}/app/work%20plan/api/user/login`);
    expect(fake.calls[0].headers).toEqual({
      authorization: 'Bearer tok',
      'idempotency-key': 'k1',
      accept: 'application/json',
      'content-type': 'application/json',
    });
  });

  it('reads msg in failures', async () => {
    fake.on('GET', '/app/', json({ msg: '未授权' }, 403, 'Forbidden'));
    await expect(appProxyCall('a', 'GET', '/api/x', undefined, 't')).rejects.toMatchObject({ message: '未授权', status: 403 });
  });

  it('writes the multipart body by hand with cleaned names', () => {
    const { body, contentType } = multipartBody(
      { base64: 'AQID', name: 'a"b\r\n.txt', field: 'up"load', mime: 'text/plain', fields: { note: 'x' } },
      36 ** 3,
    );
    const boundary = contentType.split('boundary=')[1];
    expect(boundary).toMatch(/^----QuillmarAppUpload1000[0-9a-z]+$/);
    const textBody = new TextDecoder().decode(body);
    expect(textBody).toContain(`--${boundary}\r\nContent-Disposition: form-data; name="note"\r\n\r\nx\r\n`);
    expect(textBody).toContain('name="up_load"; filename="a_b__.txt"\r\nContent-Type: text/plain\r\n\r\n\u0001\u0002\u0003\r\n');
    expect(textBody.endsWith(`--${boundary}--\r\n`)).toBe(true);
  });
});

describe('appBridgeStream', () => {
  it.each([
    ['event: done\ndata: a\ndata: b', { event: 'done', data: 'a\nb' }],
    ['data: {"x":1}', { event: 'message', data: { x: 1 } }],
    ['event: ping', null],
    ['event:\r\ndata:  text  ', { event: 'message', data: 'text' }],
  ])('parses block %j', (block, expected) => {
    expect(parseEventBlock(block)).toEqual(expected);
  });

  it('delivers events across chunk borders', async () => {
    const chunks = ['event: delta\ndata: {"t":"he', 'llo"}\n\nevent: done\n', 'data: one\ndata: two\n\n'];
    const stream = new ReadableStream<Uint8Array>({
      start(controller) {
        for (const chunk of chunks) controller.enqueue(new TextEncoder().encode(chunk));
        controller.close();
      },
    });
    fake.on('POST', '/api/app-bridge/agent/stream', new Response(stream, { headers: { 'Content-Type': 'text/event-stream' } }));
    const events: unknown[] = [];
    await appBridgeStream('/api/app-bridge/agent/stream', { input: 'hi' }, 't', (event, data) => events.push([event, data]));
    expect(events).toEqual([
      ['delta', { t: 'hello' }],
      ['done', 'one\ntwo'],
    ]);
  });

  it('joins data lines with nothing when asked, wherever the bytes are cut', async () => {
    const bytes = new TextEncoder().encode('event: chat\ndata: {"delta":\ndata: "你好"}\n\ndata: 世界\n\nevent: bare\n\nevent: done\ndata: 完\n');
    for (let cut = 0; cut <= bytes.length; cut += 1) {
      const stream = new ReadableStream<Uint8Array>({
        start(controller) {
          controller.enqueue(bytes.slice(0, cut));
          controller.enqueue(bytes.slice(cut));
          controller.close();
        },
      });
      fake.on('POST', '/api/app-bridge/agent/stream', new Response(stream, { headers: { 'Content-Type': 'text/event-stream' } }));
      const events: unknown[] = [];
      await appBridgeStream('/api/app-bridge/agent/stream', {}, 't', (event, data) => events.push([event, data]), undefined, { join: '' });
      expect(events, `cut at ${cut}`).toEqual([
        ['chat', { delta: '你好' }],
        ['message', '世界'],
        ['done', '完'],
      ]);
    }
  });

  it('fails with the error text and status', async () => {
    fake.on('POST', '/api/app-bridge/agent/stream', json({ error: '无权限' }, 403));
    await expect(appBridgeStream('/api/app-bridge/agent/stream', {}, 't', () => {})).rejects.toMatchObject({ message: '无权限', status: 403 });
  });
});
