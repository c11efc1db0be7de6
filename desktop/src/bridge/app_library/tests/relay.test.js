// Relay mode: window messages to the parent page, replies found by id, time limits.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadLibrary } = require('./harness.js');

const plain = (value) => JSON.parse(JSON.stringify(value));

test('a bridge call posts one message to the parent with "*" and resolves with the reply', async () => {
  const page = loadLibrary({ framed: true });
  const result = page.Quillmar.kvSet('k', 7);
  assert.equal(page.posted.length, 1);
  const { data, target } = page.posted[0];
  assert.equal(target, '*');
  assert.match(data.id, /^qb\d+[0-9a-z]{0,7}$/);
  assert.deepEqual(plain(data), {
    __bridge: true, id: data.id, method: 'appBridge',
    params: { httpMethod: 'PUT', path: '/api/app-bridge/kv/k', body: { value: '7' } }
  });
  page.reply({ __bridge: true, id: data.id, ok: true, result: 'stored' }, {});  // not from the parent
  page.reply({ __bridge: true, id: 'other', ok: true, result: 'other' });
  page.reply({ id: data.id, ok: true, result: 'no marker' });
  page.reply(null);
  page.reply({ __bridge: true, id: data.id, ok: true, result: 'stored' });
  assert.equal(await result, 'stored');
  assert.equal(page.listeners.size, 0);
});

test('failed replies become errors with the HTTP status', async () => {
  const cases = [
    [{ error: 'nope', status: 403 }, 'nope (HTTP 403)', 403, '', ''],
    [{ error: { message: 'm', code: 'C', type: 'T' } }, 'm', 0, 'C', 'T'],
    [{ error: { msg: 'short' } }, 'short', 0, '', ''],
    [{ error: { other: 1 } }, '{"other":1}', 0, '', ''],
    [{}, '桥调用失败', 0, '', ''],
    [{ status: 500 }, '桥调用失败 (HTTP 500)', 500, '', '']
  ];
  for (const [reply, message, status, code, type] of cases) {
    const page = loadLibrary({ framed: true });
    const call = page.Quillmar.kvList();
    page.reply({ __bridge: true, id: page.posted[0].data.id, ok: false, ...reply });
    await assert.rejects(call, (err) => {
      assert.equal(err.message, message);
      assert.equal(err.status, status);
      assert.equal(err.code, code);
      assert.equal(err.type, type);
      assert.deepEqual(err.detail, reply.error);
      return true;
    });
  }
});

test('host-method errors take detail and status from the error object', async () => {
  const page = loadLibrary({ framed: true });
  const call = page.Quillmar.appLinks.revoke('L1');
  const { data } = page.posted[0];
  assert.match(data.id, /^qh\d+/);
  assert.deepEqual(plain(data), { __bridge: true, id: data.id, method: 'appLink', params: { action: 'revoke', link_id: 'L1' } });
  page.reply({ __bridge: true, id: data.id, ok: false, error: { message: 'denied', status: 409, detail: { why: 1 } } });
  await assert.rejects(call, (err) => err.message === 'denied' && err.status === 409 && err.detail.why === 1);

  const second = loadLibrary({ framed: true });
  const other = second.Quillmar.appLinks.list();
  second.reply({ __bridge: true, id: second.posted[0].data.id, ok: false, status: 502 });
  await assert.rejects(other, { message: '宿主桥调用失败 (HTTP 502)' });
});

test('relayed calls time out after 120 s', async (t) => {
  t.mock.timers.enable({ apis: ['setTimeout'] });
  const page = loadLibrary({ framed: true });
  const bridge = page.Quillmar.kvList();
  const host = page.Quillmar.appLinks.list();
  t.mock.timers.tick(119999);
  page.reply({ __bridge: true, id: 'unrelated', ok: true });
  t.mock.timers.tick(1);
  await assert.rejects(bridge, { message: '桥调用超时' });
  await assert.rejects(host, { message: '宿主桥调用超时' });
  assert.equal(page.listeners.size, 0);
});

test('a host reply cancels its timer; a bridge reply leaves it harmlessly', async (t) => {
  t.mock.timers.enable({ apis: ['setTimeout'] });
  const page = loadLibrary({ framed: true });
  const host = page.Quillmar.appLinks.list();
  const bridge = page.Quillmar.kvList();
  for (const { data } of page.posted) page.reply({ __bridge: true, id: data.id, ok: true, result: data.method });
  assert.equal(await host, 'appLink');
  assert.equal(await bridge, 'appBridge');
  t.mock.timers.tick(120000);
});

test('binary results become data URLs; chat relays once without streaming', async () => {
  const page = loadLibrary({ framed: true });
  const file = page.Quillmar.readFile('file:x');
  page.reply({ __bridge: true, id: page.posted[0].data.id, ok: true, result: { __binary: true, contentType: 'image/png', base64: 'AAE=' } });
  assert.deepEqual(plain(await file), { url: 'data:image/png;base64,AAE=', contentType: 'image/png', base64: 'AAE=' });
  assert.equal(page.posted[0].data.params.path, '/api/app-bridge/files/x/raw');

  const body = { messages: [] };
  const deltas = [];
  const chat = page.Quillmar.chat(body, (d) => deltas.push(d));
  const sent = page.posted[1].data;
  assert.equal(sent.params.body.stream, false);
  assert.equal(body.stream, true);
  page.reply({ __bridge: true, id: sent.id, ok: true, result: { choices: [{ message: { content: 'whole' } }] } });
  assert.equal(await chat, 'whole');
  assert.deepEqual(deltas, ['whole']);

  const empty = page.Quillmar.chat({}, (d) => deltas.push(d));
  page.reply({ __bridge: true, id: page.posted[2].data.id, ok: true, result: {} });
  assert.equal(await empty, '');
  assert.deepEqual(deltas, ['whole']);
});

test('uploads travel as base64 with their name, type and fields', async () => {
  const page = loadLibrary({ framed: true });
  const upload = page.Quillmar.uploadFile(new Blob([Uint8Array.from([0, 255, 16])]), 'L');
  await new Promise((r) => setImmediate(r));
  const sent = page.posted[0].data;
  assert.deepEqual(plain(sent.params), {
    httpMethod: 'POST', path: '/api/app-bridge/files',
    body: { __upload: { name: 'upload', mime: 'application/octet-stream', base64: 'AP8Q', fields: { lib_id: 'L' } } }
  });
  page.reply({ __bridge: true, id: sent.id, ok: true, result: { id: 'f' } });
  assert.equal((await upload).id, 'f');
});
