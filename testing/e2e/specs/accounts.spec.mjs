// The account screens in Chromium against the fake Home service, hub and device: sign-in with a
// password or an SMS code, device selection, binding and the LAN list from a stand-in host.
import assert from 'node:assert/strict';
import { waitFor } from '../harness.mjs';
import { installHostDouble } from '../host-double.mjs';

const PHONE = '13800000000';
const CLOUD_USER_ID = 42;
const visible = (page, selector) => page.locator(selector).first().waitFor({ state: 'visible', timeout: 10000 });
const stored = (page, key) => page.evaluate((k) => localStorage.getItem(k), key);
const bodies = (h, method, path) =>
  h.fake
    .requests()
    .filter((r) => r.method === method && r.path === path)
    .map((r) => JSON.parse(r.body || 'null'));

/** The Home service's account data for this test: the user's id and devices. */
export function cloudAccount(h, devices) {
  h.fake.patch({ accounts: { home: { [`quillmar:${PHONE}`]: 'secret' }, device: { [PHONE]: 'secret' } } });
  h.fake.script({ method: 'GET', path: '/api/v1/user/detail', times: 10, reply: { json: { code: 0, data: { user: { id: CLOUD_USER_ID } } } } });
  h.fake.script({ method: 'GET', path: '/api/v1/device/my', times: 20, reply: { json: { code: 0, data: devices } } });
}

export async function signInWithPassword(page) {
  await visible(page, '[data-slot="sign-in"]');
  await page.getByPlaceholder('输入手机号').fill(PHONE);
  await page.getByPlaceholder('输入密码').fill('secret');
  await page.getByRole('button', { name: '登录并继续' }).click();
}

/** A stand-in desktop host that answers the LAN scan. */
const lanHost = (found) => ({ context }) => installHostDouble(context, { commands: { discover_lan_devices: found } });

export const tests = [
  {
    name: 'accounts: a new user signs in with a password, chooses a device and reaches the main layout',
    async run(h) {
      cloudAccount(h, [
        { device_id: 'dev_a', name: '客厅', address: h.fake.url, tunnel: false, online: true },
        { device_id: 'dev_b', name: '书房', address: '', tunnel: true, online: false },
      ]);
      const { page } = await h.open({ session: false });
      await signInWithPassword(page);
      await visible(page, '[data-slot="device-selection"]');
      await visible(page, `text=云账号 ${PHONE} · 连接或绑定你的设备`);
      await page.getByRole('button', { name: /客厅/ }).click();
      await visible(page, '[data-testid="main-layout"]');
      assert.equal(await stored(page, 'device.apiBase'), h.fake.url);
      assert.equal(await stored(page, 'device.id'), 'dev_a');
      assert.equal(await stored(page, 'device.relay'), null);
      assert.match(await stored(page, 'home.token'), /^home-tok-/);
      assert.equal(await stored(page, 'mc.token'), await stored(page, 'home.token'));
      assert.match(await stored(page, 'agent.token'), /^device-tok-/);
      assert.deepEqual(bodies(h, 'POST', '/api/auth/login'), [{ username: PHONE, password: 'secret' }]);
    },
  },
  {
    name: 'accounts: a refused password shows the Home message and stays on sign-in',
    async run(h) {
      const { page } = await h.open({ session: false });
      await visible(page, '[data-slot="sign-in"]');
      await page.getByPlaceholder('输入手机号').fill(PHONE);
      await page.getByPlaceholder('输入密码').fill('wrong');
      await page.getByRole('button', { name: '登录并继续' }).click();
      await visible(page, 'text=手机号或密码错误');
      assert.equal(await stored(page, 'home.token'), null);
    },
  },
  {
    name: 'accounts: SMS sign-in lets the device log in with the Home token and never sends a password',
    async run(h) {
      const login = await fetch(`${h.fake.url}/api/v1/auth/login/password`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ phone: PHONE, password: 'secret' }),
      });
      const homeToken = (await login.json()).data.token;
      cloudAccount(h, [{ device_id: 'dev_a', name: '客厅', address: h.fake.url, tunnel: true, online: true }]);
      h.fake.script({ method: 'POST', path: '/api/v1/auth/sms/send', reply: { json: { code: 0, data: null } } });
      h.fake.script({ method: 'POST', path: '/api/v1/auth/login/sms', reply: { json: { code: 0, data: { token: homeToken } } } });
      const { page } = await h.open({ session: false });
      await visible(page, '[data-slot="sign-in"]');
      await page.getByRole('button', { name: '验证码登录' }).click();
      await page.getByPlaceholder('输入手机号').fill(PHONE);
      await page.getByRole('button', { name: '获取验证码' }).click();
      await visible(page, 'text=/重新发送 \\(\\d+\\)/');
      await page.getByPlaceholder('输入验证码').fill('123456');
      await page.getByRole('button', { name: '登录并继续' }).click();
      await visible(page, '[data-testid="main-layout"]');
      assert.deepEqual(bodies(h, 'POST', '/api/v1/auth/login/sms'), [{ phone: PHONE, code: '123456' }]);
      assert.deepEqual(bodies(h, 'POST', '/api/auth/login/home-token'), [{ token: homeToken }]);
      assert.ok(h.fake.requests().every((r) => !/password/.test(r.body ?? '') || r.path === '/api/v1/auth/login/password'));
    },
  },
  {
    name: 'accounts: a bind code is sent upper-cased and trimmed, and the hub error is shown',
    async run(h) {
      cloudAccount(h, []);
      h.fake.script({ method: 'POST', path: '/api/bind', reply: { status: 409, json: { error: '绑定码无效或已过期' } } });
      const { page } = await h.open({ session: false });
      await signInWithPassword(page);
      await visible(page, '[data-slot="device-selection"]');
      await visible(page, 'text=绑定码(在设备屏幕/说明上获取)');
      const field = page.getByPlaceholder('输入绑定码');
      await field.fill(' ab12cd ');
      assert.equal(await field.inputValue(), ' AB12CD ');
      await page.getByRole('button', { name: '绑定设备' }).click();
      await visible(page, 'text=绑定码无效或已过期');
      assert.deepEqual(bodies(h, 'POST', '/api/bind'), [{ bind_code: 'AB12CD' }]);
      const bind = h.fake.requests().find((r) => r.path === '/api/bind');
      assert.ok(bind.headers.some(([name, value]) => name.toLowerCase() === 'authorization' && /^Bearer home-tok-/.test(value)));
    },
  },
  {
    name: 'accounts: a bind the hub does not answer within 15 s connects the account\'s "AI盒子"',
    async run(h) {
      h.fake.patch({ accounts: { home: { [`quillmar:${PHONE}`]: 'secret' }, device: { [PHONE]: 'secret' } } });
      h.fake.script({ method: 'GET', path: '/api/v1/user/detail', reply: { json: { code: 0, data: { user: { id: CLOUD_USER_ID } } } } });
      h.fake.script({ method: 'GET', path: '/api/v1/device/my', reply: { json: { code: 0, data: [] } } });
      h.fake.script({
        method: 'GET',
        path: '/api/v1/device/my',
        times: 10,
        reply: { json: { code: 0, data: [{ device_id: 'box', name: 'AI盒子', address: h.fake.url, tunnel: false, online: true }] } },
      });
      const { page } = await h.open({
        session: false,
        clock: true,
        beforeLoad: ({ context }) => context.route('https://hub.quillmar.invalid/api/bind', () => {}),
      });
      await signInWithPassword(page);
      await visible(page, '[data-slot="device-selection"]');
      await page.getByPlaceholder('输入绑定码').fill('box1');
      await page.getByRole('button', { name: '绑定设备' }).click();
      await visible(page, 'text=绑定中…');
      await page.clock.runFor(15000);
      await visible(page, '[data-testid="main-layout"]');
      assert.equal(await stored(page, 'device.apiBase'), h.fake.url);
      assert.equal(await stored(page, 'device.id'), 'box');
    },
  },
  {
    name: 'accounts: a LAN device of this account is reached on the LAN only where the cloud list names it there',
    async run(h) {
      const lan = [
        { device_id: 'dev_a', name: '客厅', address: h.fake.url, bound: true, owner_id: CLOUD_USER_ID, bind_code: '' },
        { device_id: 'dev_x', name: '别人的', address: 'http://127.0.0.1:9', bound: true, owner_id: 7, bind_code: '' },
      ];
      // the cloud knows dev_a only through the relay: the LAN answer's address gets no credentials
      cloudAccount(h, [
        { device_id: 'dev_a', name: '客厅', address: '', tunnel: true, online: true },
        { device_id: 'dev_b', name: '书房', address: '', tunnel: true, online: false },
      ]);
      const { page } = await h.open({ session: false, beforeLoad: lanHost(lan) });
      await signInWithPassword(page);
      await visible(page, '[data-slot="device-selection"]');
      const taken = page.getByRole('button', { name: /别人的/ });
      await taken.waitFor();
      assert.equal(await taken.isDisabled(), true);
      assert.match(await taken.innerText(), /已占用/);
      await page.getByRole('button', { name: /客厅.*连接/s }).click();
      await visible(page, '[data-testid="main-layout"]');
      assert.equal(await stored(page, 'device.relay'), '1');
      assert.equal(await stored(page, 'device.apiBase'), 'https://hub.quillmar.invalid/api/relay/dev_a');
      assert.deepEqual(bodies(h, 'POST', '/api/auth/login'), []);
      assert.deepEqual(bodies(h, 'POST', '/api/relay/dev_a/api/auth/login'), [{ username: PHONE, password: 'secret' }]);
    },
  },
  {
    name: 'accounts: a device whose health check does not answer in time is reached through the relay',
    async run(h) {
      const slow = 'http://127.0.0.2:8080';
      cloudAccount(h, [{ device_id: 'dev_a', name: '客厅', address: slow, tunnel: true, online: true }]);
      const { page } = await h.open({
        session: false,
        // the health check never answers; nothing leaves the browser for that address
        beforeLoad: ({ context }) => context.route(`${slow}/**`, () => {}),
      });
      await signInWithPassword(page);
      await visible(page, '[data-testid="main-layout"]');
      assert.equal(await stored(page, 'device.apiBase'), 'https://hub.quillmar.invalid/api/relay/dev_a');
      const relayed = h.fake.requests().filter((r) => r.path.startsWith('/api/relay/dev_a/'));
      assert.ok(relayed.length > 0);
      const homeToken = await stored(page, 'home.token');
      for (const request of relayed) {
        assert.ok(request.headers.some(([name, value]) => name.toLowerCase() === 'x-mc-token' && value === homeToken), request.path);
      }
    },
  },
  {
    name: 'accounts: registration shows the service refusal',
    async run(h) {
      h.fake.script({ method: 'POST', path: '/api/v1/auth/sms/send', reply: { json: { code: 0, data: null } } });
      h.fake.script({ method: 'POST', path: '/api/v1/auth/register', reply: { json: { code: 40002, msg: '邀请码无效', data: null } } });
      const { page } = await h.open({ session: false });
      await visible(page, '[data-slot="sign-in"]');
      await page.getByRole('button', { name: '注册', exact: true }).click();
      await page.getByPlaceholder('输入手机号').fill(PHONE);
      await page.getByRole('button', { name: '获取验证码' }).click();
      await visible(page, 'text=/重新发送/');
      await page.getByPlaceholder('输入验证码').fill('1234');
      await page.getByPlaceholder('输入邀请码').fill('inv 42');
      await page.getByPlaceholder('输入密码', { exact: true }).fill('pw');
      await page.getByPlaceholder('再次输入密码').fill('pw');
      await page.getByRole('button', { name: '注册并继续' }).click();
      await visible(page, 'text=邀请码无效');
      assert.equal(h.fake.requests().find((r) => r.path === '/api/v1/auth/sms/send').query, '?scene=register&code=quillmar');
      assert.deepEqual(bodies(h, 'POST', '/api/v1/auth/register'), [{ phone: PHONE, password: 'pw', code: '1234', register_code: 'inv42' }]);
    },
  },
  {
    name: 'accounts: a password reset retried with the same password keeps its key and ends on sign-in',
    async run(h) {
      h.fake.script({ method: 'POST', path: '/api/v1/auth/password-reset/sms/verify', reply: { json: { code: 0, data: { reset_token: 'rt-1' } } } });
      h.fake.script({ method: 'POST', path: '/api/v1/auth/password-reset', reply: { json: { code: 50001, msg: '服务繁忙', data: null } } });
      h.fake.script({ method: 'POST', path: '/api/v1/auth/password-reset', reply: { json: { code: 0, data: null } } });
      const { page } = await h.open({ session: false });
      await visible(page, '[data-slot="sign-in"]');
      await page.getByRole('button', { name: '忘记密码？' }).click();
      await page.getByPlaceholder('输入手机号').fill(PHONE);
      await page.getByPlaceholder('输入 6 位验证码').fill('654321');
      await page.getByRole('button', { name: '下一步' }).click();
      await visible(page, 'text=设置新密码');
      await page.getByPlaceholder('设置密码，最短 8 位').fill('new-secret-1');
      await page.getByPlaceholder('再次输入新密码').fill('new-secret-1');
      await page.getByRole('button', { name: '确认修改' }).click();
      await visible(page, 'text=服务繁忙');
      await page.getByRole('button', { name: '确认修改' }).click();
      await visible(page, 'text=密码修改成功，请使用新密码登录');
      const resets = h.fake.requests().filter((r) => r.path === '/api/v1/auth/password-reset');
      const keys = resets.map((r) => r.headers.find(([name]) => name.toLowerCase() === 'idempotency-key')?.[1]);
      assert.equal(keys.length, 2);
      assert.match(keys[0], /^[A-Za-z0-9_-]{21}$/);
      assert.equal(keys[1], keys[0]);
      assert.deepEqual(JSON.parse(resets[1].body), { phone: PHONE, reset_token: 'rt-1', new_password: 'new-secret-1' });
    },
  },
  {
    name: 'accounts: the rescue terminal signs in over the hub socket, shows output, sends keys as bytes and reports a wrong password',
    async run(h) {
      h.fake.script({
        method: 'GET',
        path: '/api/devices',
        times: 5,
        reply: { json: [{ device_id: 'dev_a', name: '客厅', address: h.fake.url, tunnel: true, online: true }] },
      });
      const received = [];
      const hubSocket = ({ page }) =>
        page.routeWebSocket(/\/api\/rescue\/dev_a\/terminal\/ws/, (socket) => {
          socket.onMessage((message) => {
            received.push(message);
            if (typeof message !== 'string') return;
            const frame = JSON.parse(message);
            if (frame.type !== 'auth') return;
            if (frame.password !== 'rescue-pw') return socket.send('{"type":"auth-fail"}');
            socket.send('{"type":"auth-ok"}');
            socket.send('{"type":"heartbeat"}');
            socket.send('ready> ');
            socket.send(Buffer.from('hello from rescue'));
          });
        });
      const { page } = await h.open({ beforeLoad: hubSocket });
      await visible(page, '[data-testid="main-layout"]');
      await page.locator('[data-testid="user-card"]').click();
      await page.getByText('设备管理', { exact: true }).click();
      await page.getByRole('button', { name: '远程终端' }).click();
      await visible(page, 'text=远程连接');
      await page.getByPlaceholder('设备的固定连接密码').fill('rescue-pw');
      await page.getByRole('button', { name: '连接远程终端' }).click();
      await visible(page, 'text=远程终端 · dev_a · 已连接');
      const screen = page.locator('.xterm-rows');
      await waitFor(async () => /ready> hello from rescue/.test(await screen.innerText()), { what: 'terminal output' });
      assert.doesNotMatch(await screen.innerText(), /heartbeat/);
      assert.deepEqual(JSON.parse(received[0]), { type: 'auth', password: 'rescue-pw' });
      const resize = JSON.parse(received[1]);
      assert.equal(resize.type, 'resize');
      assert.ok(resize.cols >= 2 && resize.rows >= 1);
      await page.locator('.xterm').click();
      await page.keyboard.type('ls');
      await waitFor(() => received.filter((m) => Buffer.isBuffer(m)).map(String).join('') === 'ls', { what: 'keys as binary frames' });

      await page.getByRole('button', { name: '断开' }).click();
      assert.equal(await page.getByPlaceholder('设备的固定连接密码').inputValue(), '');
      await page.getByPlaceholder('设备的固定连接密码').fill('wrong');
      await page.getByRole('button', { name: '连接远程终端' }).click();
      await visible(page, 'text=远程终端 · dev_a · 密码错误');
      await visible(page, 'text=连接密码错误,或该设备尚未设置连接密码。');
    },
  },
];
