// Authenticated device requests through status and logs: headers, reply
// printing, failures, redirects and proxies.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { startFakeDevice } from '@quillmar/fake-device';

import { closedPort, useFake } from './support/fake.mjs';
import { header, runQm } from './support/qm.mjs';
import { sessionHome } from './support/session.mjs';

const env = useFake();

function replyStatus(fake, reply) {
  fake.script({ method: 'GET', path: '/api/apps/demo/status', reply });
}

test('status sends the session headers and prints the reply re-indented', async () => {
  const { fake } = env;
  const home = await sessionHome(fake);
  replyStatus(fake, {
    body: '{"b":1,"a":{"y":[1,2,{}],"x":"<x>&"},"n":9007199254740993,"e":1e-7,"g":1e21,"f":1e20,"z":-0.0,"l":[],"t":0.1,"u":"中\\u0001"}',
  });
  const r = await runQm(['status', 'demo'], { home });
  assert.equal(r.status, 0, r.stderr);
  assert.equal(
    r.stdout,
    [
      '{',
      '  "a": {',
      '    "x": "\\u003cx\\u003e\\u0026",',
      '    "y": [',
      '      1,',
      '      2,',
      '      {}',
      '    ]',
      '  },',
      '  "b": 1,',
      '  "e": 1e-7,',
      '  "f": 100000000000000000000,',
      '  "g": 1e+21,',
      '  "l": [],',
      '  "n": 9007199254740992,',
      '  "t": 0.1,',
      '  "u": "中\\u0001",',
      '  "z": -0',
      '}',
      '',
    ].join('\n'),
  );
  const req = fake.requests()[0];
  assert.equal(req.target, '/api/apps/demo/status');
  assert.equal(header(req, 'Authorization'), 'Bearer tok-1');
  assert.equal(header(req, 'X-MC-Token'), undefined);
  assert.equal(header(req, 'Content-Type'), undefined);
});

const rawBodies = [
  ['plain text', 'plain text\n', 'plain text\n\n'],
  ['an empty reply', '', '\n'],
  ['JSON followed by more text', '{"a":1} x', '{"a":1} x\n'],
  ['100,000 nested arrays', '['.repeat(100000) + ']'.repeat(100000), '['.repeat(100000) + ']'.repeat(100000) + '\n'],
];
for (const [name, body, expected] of rawBodies) {
  test(`status prints ${name} unchanged`, async () => {
    const { fake } = env;
    const home = await sessionHome(fake);
    replyStatus(fake, { body });
    const r = await runQm(['status', 'demo'], { home });
    assert.equal(r.status, 0, r.stderr);
    assert.equal(r.stdout, expected);
  });
}

test('status failures: HTTP status with the trimmed body, transport failure', async () => {
  const { fake } = env;
  const home = await sessionHome(fake);
  const missing = await runQm(['status', 'nope'], { home });
  assert.deepEqual([missing.status, missing.stdout, missing.stderr], [1, '', '✗ HTTP 404: {"error":"app nope not found"}\n']);
  replyStatus(fake, { status: 502, body: '  <html>bad</html>\n' });
  const bad = await runQm(['status', 'demo'], { home });
  assert.equal(bad.stderr, '✗ HTTP 502: <html>bad</html>\n');
  const deadHome = await sessionHome(fake, { device: `http://127.0.0.1:${await closedPort()}` });
  const dead = await runQm(['status', 'demo'], { home: deadHome });
  assert.match(dead.stderr, /^✗ 请求失败: GET "http:\/\/127\.0\.0\.1:\d+\/api\/apps\/demo\/status": .+\n$/);
  const badUrl = await sessionHome(fake, { device: 'ftp://127.0.0.1' });
  assert.match((await runQm(['status', 'demo'], { home: badUrl })).stderr, /^✗ 请求失败: unsupported protocol scheme "ftp"\n$/);
});

test('the slug travels as one escaped path segment', async () => {
  const { fake } = env;
  const home = await sessionHome(fake);
  await runQm(['status', 'a b/c?d'], { home });
  await runQm(['logs', 'x:y@z'], { home });
  assert.deepEqual(
    fake.requests().map((r) => r.target),
    ['/api/apps/a%20b%2Fc%3Fd/status', '/api/apps/x:y@z/logs?lines=200'],
  );
});

test('logs takes the slug before or after --lines', async () => {
  const { fake } = env;
  fake.patch({ apps: { demo: { logs: ['one', 'two', 'three'] } } });
  const home = await sessionHome(fake);
  const first = await runQm(['logs', 'demo', '--lines', '2'], { home });
  assert.equal(first.stdout, '{\n  "lines": [\n    "two",\n    "three"\n  ],\n  "slug": "demo"\n}\n');
  for (const args of [['logs', '--lines', '50', 'demo'], ['logs', 'demo'], ['logs', 'demo', '--lines=0'], ['logs', '-lines', '-5', 'demo']])
    assert.equal((await runQm(args, { home })).status, 0);
  assert.deepEqual(
    fake.requests().map((r) => r.query),
    ['?lines=2', '?lines=50', '?lines=200', '?lines=0', '?lines=-5'],
  );
  const none = await runQm(['logs', '--lines', '5'], { home });
  assert.deepEqual([none.status, none.stderr], [1, '✗ 用法: qm logs <slug> [--lines N]\n']);
});

test('redirects: 307 keeps the request, a move to another host drops the credentials', async () => {
  const { fake } = env;
  const other = await startFakeDevice();
  try {
    const home = await sessionHome(fake, { mcToken: 'hub-1' });
    replyStatus(fake, { status: 307, redirect: '/api/apps/moved/status' });
    fake.script({ method: 'GET', path: '/api/apps/moved/status', reply: { status: 302, redirect: `${other.url}/elsewhere` } });
    other.script({ path: '/elsewhere', reply: { json: { here: true } } });
    const r = await runQm(['status', 'demo'], { home });
    assert.equal(r.status, 0, r.stderr);
    assert.equal(r.stdout, '{\n  "here": true\n}\n');
    const moved = fake.requests()[1];
    assert.equal(header(moved, 'Authorization'), 'Bearer tok-1');
    assert.equal(header(moved, 'X-MC-Token'), 'hub-1');
    const [away] = other.requests();
    assert.equal(header(away, 'Authorization'), undefined);
    assert.equal(header(away, 'X-MC-Token'), undefined);
  } finally {
    await other.close();
  }
});

test('redirects: a file: Location is refused, more than 10 hops fail, no Location is a reply', async () => {
  const { fake } = env;
  const home = await sessionHome(fake);
  replyStatus(fake, { status: 302, redirect: 'file:///etc/passwd' });
  const file = await runQm(['status', 'demo'], { home });
  assert.match(file.stderr, /^✗ 请求失败: GET .+: redirect refused: unsupported protocol scheme "file"\n$/);
  replyStatus(fake, { status: 302, redirect: '/api/apps/demo/status' });
  fake.state.scripts[0].times = 11;
  const loop = await runQm(['status', 'demo'], { home });
  assert.match(loop.stderr, /^✗ 请求失败: .+stopped after 10 redirects\n$/);
  fake.state.scripts.length = 0;
  replyStatus(fake, { status: 302, body: 'moved' });
  const bare = await runQm(['status', 'demo'], { home });
  assert.equal(bare.stderr, '✗ HTTP 302: moved\n');
});

test('proxy from the environment: upper case first, loopback devices go direct', async () => {
  const { fake } = env;
  const proxy = await startFakeDevice();
  try {
    proxy.state.tokens.device.add('tok-1');
    const home = await sessionHome(fake, { device: 'http://device.invalid:8080' });
    const viaUpper = await runQm(['status', 'demo'], {
      home,
      env: { HTTP_PROXY: proxy.url, http_proxy: 'http://127.0.0.1:1' },
    });
    assert.equal(viaUpper.stderr, '✗ HTTP 404: {"error":"app demo not found"}\n');
    const viaLower = await runQm(['status', 'demo'], { home, env: { http_proxy: proxy.url.replace('http://', '') } });
    assert.equal(viaLower.status, 1);
    const seen = proxy.requests();
    assert.equal(seen.length, 2);
    assert.ok(seen.every((r) => r.viaProxy && r.target === 'http://device.invalid:8080/api/apps/demo/status'));

    const loopHome = await sessionHome(fake);
    const direct = await runQm(['status', 'demo'], { home: loopHome, env: { HTTP_PROXY: 'http://127.0.0.1:1' } });
    assert.equal(direct.stderr, '✗ HTTP 404: {"error":"app demo not found"}\n');
    const excluded = await runQm(['status', 'demo'], {
      home,
      env: { HTTP_PROXY: proxy.url, NO_PROXY: 'device.invalid' },
    });
    assert.match(excluded.stderr, /^✗ 请求失败: /);
    assert.equal(proxy.requests().length, 2);
  } finally {
    await proxy.close();
  }
});
