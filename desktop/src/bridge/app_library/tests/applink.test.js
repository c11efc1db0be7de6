// AppLink in direct mode: the host commands, polling after a pending answer, expiry.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadLibrary } = require('./harness.js');

const flush = () => new Promise((r) => setImmediate(r));
const pending = (id) => ({ code: 'APP_LINK_PENDING', correlation_id: id, message: 'pending', status: 202, type: 't' });

// A host whose answers the test scripts per command; it records calls with their times.
function scriptedHost(answers) {
  const calls = [];
  const invoke = (command, args) => {
    calls.push({ command, args, at: Date.now() });
    const next = answers[command].shift();
    return next.ok ? Promise.resolve(next.value) : Promise.reject(next.value);
  };
  return { calls, invoke };
}

test('a request goes to request_app_link with a new id and resolves with the result', async () => {
  const host = scriptedHost({ request_app_link: [{ ok: true, value: { links: [] } }] });
  const Q = loadLibrary({ token: 't', invoke: host.invoke }).Quillmar;
  assert.deepEqual(await Q.appLinks.list(), { links: [] });
  const { command, args } = host.calls[0];
  assert.equal(command, 'request_app_link');
  assert.match(args.requestId, /^qal\d+[0-9a-z]{0,7}$/);
  assert.equal(args.action, 'list');
  assert.deepEqual(JSON.parse(JSON.stringify(args.payload)), {});
});

test('payloads of the AppLink members', async () => {
  const answers = Array.from({ length: 5 }, () => ({ ok: true, value: null }));
  const host = scriptedHost({ request_app_link: answers });
  const Q = loadLibrary({ token: 't', invoke: host.invoke }).Quillmar;
  await Q.appLinks.create({ a: 1 });
  await Q.appLinks.ensure({ b: 2 });
  await Q.appLinks.update('L1');
  await Q.appLinks.update('L1', { status: 'paused', other: 1 });
  await Q.appLinks.revoke('L2');
  assert.deepEqual(host.calls.map((c) => [c.args.action, JSON.stringify(c.args.payload)]), [
    ['create', '{"request":{"a":1}}'],
    ['ensure', '{"request":{"b":2}}'],
    ['update', '{"link_id":"L1"}'],
    ['update', '{"link_id":"L1","status":"paused"}'],
    ['revoke', '{"link_id":"L2"}']
  ]);
});

test('without the host command call the request is refused', async () => {
  const Q = loadLibrary({ token: 't' }).Quillmar;
  await assert.rejects(Q.appLinks.list(), (err) =>
    err.message === 'AppLink 管理需要 Quillmar 客户端宿主' && err.code === 'APP_LINK_HOST_REQUIRED');
});

test('the host object is looked up on each request', async () => {
  const page = loadLibrary({ token: 't' });
  page.context.__POLLUX_BRIDGE__ = { invoke: () => Promise.resolve('late') };
  assert.equal(await page.Quillmar.appLinks.list(), 'late');
});

test('other rejections pass unchanged', async () => {
  const refusal = { code: 'APP_LINK_FORBIDDEN', message: 'no' };
  for (const value of [refusal, 'Command request_app_link not allowed by ACL', '{"code":"APP_LINK_PENDING"}']) {
    const host = scriptedHost({ request_app_link: [{ ok: false, value }] });
    const Q = loadLibrary({ token: 't', invoke: host.invoke }).Quillmar;
    await assert.rejects(Q.appLinks.list(), (err) => err === value);
  }
});

test('a pending answer is polled at once, then after 250, 500, 1000 and 2000 ms', async (t) => {
  t.mock.timers.enable({ apis: ['setTimeout', 'Date'], now: 1000000 });
  const host = scriptedHost({
    request_app_link: [{ ok: false, value: JSON.stringify(pending('c1')) }],
    query_app_link_request: [
      ...Array.from({ length: 6 }, () => ({ ok: false, value: pending('c1') })),
      { ok: true, value: 'done' }
    ]
  });
  const Q = loadLibrary({ token: 't', invoke: host.invoke }).Quillmar;
  const request = Q.appLinks.list();
  let settled = false;
  request.then(() => { settled = true; });
  for (let i = 0; i < 100 && !settled; i++) {
    await flush();
    t.mock.timers.tick(250);
  }
  assert.equal(await request, 'done');
  const queries = host.calls.filter((c) => c.command === 'query_app_link_request');
  assert.deepEqual(queries.map((c) => c.args.requestId), Array(7).fill('c1'));
  assert.deepEqual(queries.map((c) => c.at - 1000000), [0, 250, 750, 1750, 3750, 5750, 7750]);
});

test('a pending answer naming another request ends the wait with it', async () => {
  const other = { code: 'APP_LINK_PENDING', correlationId: 'c2' };
  const host = scriptedHost({
    request_app_link: [{ ok: false, value: pending('c1') }],
    query_app_link_request: [{ ok: false, value: other }]
  });
  const Q = loadLibrary({ token: 't', invoke: host.invoke }).Quillmar;
  await assert.rejects(Q.appLinks.list(), (err) => err === other);
});

test('still pending 120 s after the first pending answer: expired', async (t) => {
  t.mock.timers.enable({ apis: ['setTimeout', 'Date'], now: 5000 });
  const host = scriptedHost({
    request_app_link: [{ ok: false, value: pending('c9') }],
    query_app_link_request: Array.from({ length: 100 }, () => ({ ok: false, value: pending('c9') }))
  });
  const Q = loadLibrary({ token: 't', invoke: host.invoke }).Quillmar;
  const request = Q.appLinks.list();
  let settled = false;
  request.then(() => {}, () => { settled = true; });
  for (let i = 0; i < 200 && !settled; i++) {
    await flush();
    t.mock.timers.tick(1000);
  }
  await assert.rejects(request, (err) => {
    assert.equal(err.message, 'AppLink 请求已过期');
    assert.equal(err.code, 'APP_LINK_EXPIRED');
    assert.equal(err.type, 'app_link_broker_expired');
    assert.equal(err.status, 410);
    assert.equal(err.correlation_id, 'c9');
    return true;
  });
  const queries = host.calls.filter((c) => c.command === 'query_app_link_request');
  assert.ok(queries.at(-1).at - 5000 <= 120000);
  assert.ok(queries.length > 55 && queries.length < 70);
});
