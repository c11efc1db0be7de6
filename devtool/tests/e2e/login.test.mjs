// The three login roads, what they send and save, and how they fail.
import assert from 'node:assert/strict';
import { readFile, stat } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';

import { closedPort, useFake } from './support/fake.mjs';
import { configPath, header, readConfig, runQm, tempDir } from './support/qm.mjs';

const env = useFake();
const PHONE = '13800000000';

async function login(args, opts = {}) {
  const home = opts.home ?? (await tempDir());
  const r = await runQm(['login', ...args], { home, stdin: opts.stdin ?? '' });
  return { ...r, home };
}

function posts() {
  return env.fake.requests().map((r) => ({ target: r.target, body: r.body, mc: header(r, 'X-MC-Token') }));
}

test('direct road: one password login, session saved without mc_token', async () => {
  const { fake } = env;
  const r = await login(['--device', ` ${fake.url}// `, '--user', 'admin', '--pass', 'secret']);
  assert.equal(r.status, 0, r.stderr);
  assert.equal(r.stdout, `✓ 已登录 admin @ ${fake.url}\n`);
  const cfg = await readConfig(r.home);
  assert.match(cfg.client_id, /^qm-cli-[0-9a-f]{32}$/);
  const [req] = fake.requests();
  assert.equal(fake.requests().length, 1);
  assert.equal(req.target, '/api/auth/login');
  assert.equal(req.body, `{"client_id":"${cfg.client_id}","password":"secret","username":"admin"}`);
  assert.equal(header(req, 'Content-Type'), 'application/json');
  assert.equal(header(req, 'Authorization'), undefined);
  assert.equal(header(req, 'X-MC-Token'), undefined);
  assert.deepEqual(Object.keys(cfg), ['device', 'token', 'user', 'client_id']);
  assert.equal(cfg.device, fake.url);
  assert.match(cfg.token, /^device-tok-/);
  const bytes = await readFile(configPath(r.home), 'utf8');
  assert.equal(
    bytes,
    `{\n  "device": "${fake.url}",\n  "token": "${cfg.token}",\n  "user": "admin",\n  "client_id": "${cfg.client_id}"\n}`,
  );
  assert.equal((await stat(configPath(r.home))).mode & 0o777, 0o600);
  assert.equal((await stat(path.dirname(configPath(r.home)))).mode & 0o777, 0o700);
});

test('relay road: hub login, then the device through the relay with the hub token', async () => {
  const { fake } = env;
  const device = `${fake.url}/api/relay/dev1`;
  const r = await login(['--device', device, '--user', 'admin', '--pass', 'secret']);
  assert.equal(r.status, 0, r.stderr);
  assert.equal(r.stdout, `✓ 已登录 admin @ ${device}\n`);
  const cfg = await readConfig(r.home);
  const [hub, dev] = posts();
  assert.equal(hub.target, '/api/login');
  assert.equal(hub.mc, undefined);
  assert.equal(dev.target, '/api/relay/dev1/api/auth/login');
  assert.equal(dev.body, hub.body);
  assert.match(dev.mc, /^hub-tok-/);
  assert.deepEqual(Object.keys(cfg), ['device', 'token', 'mc_token', 'user', 'client_id']);
  assert.equal(cfg.mc_token, dev.mc);

  // Later device requests carry both tokens.
  fake.patch({ apps: { demo: { status: { state: 'running' } } } });
  const s = await runQm(['status', 'demo'], { home: r.home });
  assert.equal(s.status, 0, s.stderr);
  const req = fake.requests().at(-1);
  assert.equal(req.target, '/api/relay/dev1/api/apps/demo/status');
  assert.equal(header(req, 'Authorization'), `Bearer ${cfg.token}`);
  assert.equal(header(req, 'X-MC-Token'), cfg.mc_token);
});

test('Home road with a direct device URL', async () => {
  const { fake } = env;
  const r = await login(['--device', fake.url, '--home', `${fake.url}/`, '--user', PHONE, '--pass', 'secret']);
  assert.equal(r.status, 0, r.stderr);
  assert.equal(r.stdout, `✓ 已建立 Home 与设备会话 ${PHONE} @ ${fake.url}\n`);
  const [home, exchange] = posts();
  assert.equal(home.target, '/api/v1/auth/login/password');
  assert.equal(home.body, `{"password":"secret","phone":"${PHONE}"}`);
  assert.equal(exchange.target, '/api/auth/login/home-token');
  assert.match(exchange.body, /^\{"token":"home-tok-\d+"\}$/);
  assert.equal(exchange.mc, undefined);
  const cfg = await readConfig(r.home);
  assert.equal(cfg.mc_token, undefined);
  assert.match(cfg.token, /^device-tok-/);
});

test('Home road with a relay device URL keeps the Home token as mc_token', async () => {
  const { fake } = env;
  const device = `${fake.url}/api/relay/dev9`;
  const r = await login(['--device', device, '--home', fake.url, '--oem', ' KVT ', '--user', PHONE, '--pass', 'kvt-secret']);
  assert.equal(r.status, 0, r.stderr);
  const [home, exchange] = posts();
  assert.equal(home.target, '/api/v1/auth/login/password?code=KVT');
  assert.equal(exchange.target, '/api/relay/dev9/api/auth/login/home-token');
  assert.equal(exchange.mc, JSON.parse(exchange.body).token);
  assert.equal((await readConfig(r.home)).mc_token, exchange.mc);
});

test('--oem is escaped as one query value; blanks add nothing; blank --home takes the direct road', async () => {
  const { fake } = env;
  fake.script({ path: '/api/v1/auth/login/password', times: 2, reply: { json: { code: 1, msg: 'no' } } });
  await login(['--device', fake.url, '--home', fake.url, '--oem', 'a b&c/d', '--user', PHONE, '--pass', 'x']);
  await login(['--device', fake.url, '--home', fake.url, '--oem', '   ', '--user', PHONE, '--pass', 'x']);
  await login(['--device', fake.url, '--home', '   ', '--oem', 'KVT', '--user', 'admin', '--pass', 'secret']);
  assert.deepEqual(
    posts().map((p) => p.target),
    ['/api/v1/auth/login/password?code=a+b%26c%2Fd', '/api/v1/auth/login/password', '/api/auth/login'],
  );
});

test('a device URL with /api/relay/ twice is cut at the first for the hub', async () => {
  const { fake } = env;
  const device = `${fake.url}/api/relay/a/api/relay/b`;
  fake.script({ path: '/api/relay/a/api/relay/b/api/auth/login', reply: { json: { token: 't' } } });
  const r = await login(['--device', device, '--user', 'admin', '--pass', 'secret']);
  assert.equal(r.status, 0, r.stderr);
  assert.deepEqual(
    posts().map((p) => p.target),
    ['/api/login', '/api/relay/a/api/relay/b/api/auth/login'],
  );
});

const failures = [
  {
    name: '401 with an error text with blanks around it',
    script: { path: '/api/auth/login', reply: { status: 401, json: { error: '  密码错误 \n' } } },
    args: (u) => ['--device', u, '--user', 'admin', '--pass', 'x'],
    stderr: '✗ 登录失败: 密码错误\n',
  },
  {
    name: '401 with a body that is not JSON',
    script: { path: '/api/auth/login', reply: { status: 401, body: '\n  <b>denied</b>  \n' } },
    args: (u) => ['--device', u, '--user', 'admin', '--pass', 'x'],
    stderr: '✗ 登录失败: <b>denied</b>\n',
  },
  {
    name: '200 without a token',
    script: { path: '/api/auth/login', reply: { status: 200, json: { token: '' } } },
    args: (u) => ['--device', u, '--user', 'admin', '--pass', 'x'],
    stderr: '✗ 登录失败: {"token":""}\n',
  },
  {
    name: 'hub refusal on the relay road',
    args: (u) => ['--device', `${u}/api/relay/d`, '--user', 'admin', '--pass', 'wrong'],
    stderr: '✗ maincenter 登录失败: maincenter: invalid credentials\n',
  },
  {
    name: 'device refusal through the relay',
    script: { path: '/api/relay/d/api/auth/login', reply: { status: 403, json: { error: 'locked' } } },
    args: (u) => ['--device', `${u}/api/relay/d`, '--user', 'admin', '--pass', 'secret'],
    stderr: '✗ 设备登录失败(经中继): locked\n',
  },
  {
    name: 'Home code other than 0 with msg',
    args: (u) => ['--device', u, '--home', u, '--user', PHONE, '--pass', 'wrong'],
    stderr: '✗ Home 登录失败: 手机号或密码错误\n',
  },
  {
    name: 'Home 200, code 0 and an empty token',
    script: { path: '/api/v1/auth/login/password', reply: { json: { code: 0, msg: ' ', data: { token: '' } } } },
    args: (u) => ['--device', u, '--home', u, '--user', PHONE, '--pass', 'x'],
    stderr: '✗ Home 登录失败: HTTP 200\n',
  },
  {
    name: 'Home reply over 1 MiB whose value does not end inside the limit',
    script: {
      path: '/api/v1/auth/login/password',
      reply: { status: 200, repeat: { text: '{"msg":"' + 'x'.repeat(1 << 20) + '"}', count: 1 } },
    },
    args: (u) => ['--device', u, '--home', u, '--user', PHONE, '--pass', 'x'],
    stderr: '✗ Home 登录失败: 响应格式无效 (HTTP 200)\n',
  },
  {
    name: 'Home reply that is not JSON',
    script: { path: '/api/v1/auth/login/password', reply: { status: 502, body: '<html>bad gateway</html>' } },
    args: (u) => ['--device', u, '--home', u, '--user', PHONE, '--pass', 'x'],
    stderr: '✗ Home 登录失败: 响应格式无效 (HTTP 502)\n',
  },
  {
    name: 'Home reply with a text code',
    script: { path: '/api/v1/auth/login/password', reply: { json: { code: '0', data: { token: 't' } } } },
    args: (u) => ['--device', u, '--home', u, '--user', PHONE, '--pass', 'x'],
    stderr: '✗ Home 登录失败: 响应格式无效 (HTTP 200)\n',
  },
  {
    name: 'device refuses the Home token',
    script: { path: '/api/auth/login/home-token', reply: { status: 500, body: 'oops' } },
    args: (u) => ['--device', u, '--home', u, '--user', PHONE, '--pass', 'secret'],
    stderr: '✗ 设备会话建立失败: 响应格式无效 (HTTP 500)\n',
  },
  {
    name: 'device answers the Home token exchange with an error text',
    script: { path: '/api/auth/login/home-token', reply: { status: 401, json: { error: ' expired ' } } },
    args: (u) => ['--device', u, '--home', u, '--user', PHONE, '--pass', 'secret'],
    stderr: '✗ 设备会话建立失败: expired\n',
  },
  {
    name: 'missing --user',
    args: (u) => ['--device', u, '--pass', 'x'],
    stderr: '✗ 需要 --device 和 --user\n',
  },
];
for (const c of failures) {
  test(`login fails: ${c.name}`, async () => {
    const { fake } = env;
    if (c.script) fake.script(c.script);
    const r = await login(c.args(fake.url));
    assert.equal(r.stderr, c.stderr);
    assert.equal(r.status, 1);
    const cfg = await readConfig(r.home).catch(() => ({}));
    assert.equal(cfg.token ?? '', '');
  });
}

test('transport failures name the request', async () => {
  const dead = `http://127.0.0.1:${await closedPort()}`;
  const direct = await login(['--device', dead, '--user', 'admin', '--pass', 'x']);
  assert.match(direct.stderr, /^✗ 登录失败: POST "http:\/\/127\.0\.0\.1:\d+\/api\/auth\/login": .+\n$/);
  const home = await login(['--device', dead, '--home', dead, '--user', 'p', '--pass', 'x']);
  assert.match(home.stderr, /^✗ Home 登录失败: 请求失败: POST .+\n$/);
  assert.equal(home.status, 1);
});

test('the password is read from standard input: prompt, no final line feed, CRLF trimmed', async () => {
  const { fake } = env;
  for (const stdin of ['secret', ' secret\r\nignored\n']) {
    const r = await login(['--device', fake.url, '--user', 'admin'], { stdin });
    assert.equal(r.status, 0, r.stderr);
    assert.equal(r.stdout, `密码: ✓ 已登录 admin @ ${fake.url}\n`);
  }
  assert.match(fake.requests().at(-1).body, /"password":"secret"/);
});

test('the client id is created once and kept across logins, failed ones included', async () => {
  const { fake } = env;
  const home = await tempDir();
  await login(['--device', fake.url, '--user', 'admin', '--pass', 'wrong'], { home });
  const first = (await readConfig(home)).client_id;
  assert.deepEqual(await readConfig(home), { device: '', token: '', user: '', client_id: first });
  await login(['--device', fake.url, '--user', 'admin', '--pass', 'secret'], { home });
  assert.equal((await readConfig(home)).client_id, first);
  const bodies = fake.requests().map((r) => JSON.parse(r.body).client_id);
  assert.deepEqual(bodies, [first, first]);
});
