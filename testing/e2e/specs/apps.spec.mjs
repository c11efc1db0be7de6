// The apps area in Chromium against the fake device's app scenarios: the grid, the framed bridge
// probe (the real app library in relay mode), the frontend-direct rules, remote-browser links,
// the window road of app links, the market's app section and the ops-support frame.
import assert from 'node:assert/strict';
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { scenarioApps, scenarioFiles } from '@quillmar/fake-device/services/apps.js';
import { filesData } from '@quillmar/fake-device/services/files.js';
import { waitFor } from '../harness.mjs';
import { installHostDouble } from '../host-double.mjs';
import { relaySession } from '../relayKit.mjs';

const visible = (page, selector) => page.locator(selector).first().waitFor({ state: 'visible', timeout: 10000 });
const DESKTOP_COMMANDS = { 'plugin:app|version': '2.2.3', 'plugin:window|is_maximized': false, 'plugin:app|name': 'pollux' };

function useApps(h) {
  h.fake.state.ui = { ...defaultUiData(), installedApps: scenarioApps() };
  filesData(h.fake.state).list.push(...scenarioFiles());
}

async function openApp(page, name) {
  await visible(page, '[data-testid="main-layout"]');
  await page.locator('[data-nav="apps"]').click();
  await page.getByRole('button', { name: `打开${name}` }).click();
  await visible(page, '[data-testid="app-frame"]');
}

async function appFrame(page, appId) {
  const frame = await waitFor(() => page.frames().find((f) => f.url().includes(`/app/${appId}/`)), { what: `${appId} frame` });
  await waitFor(() => frame.evaluate(() => typeof window.probe === 'function').catch(() => false), { what: 'probe ready' });
  return frame;
}

const deviceWrites = (h, pathPart) =>
  h.fake.requests().filter((r) => r.path.includes(pathPart) && r.method !== 'GET');

export const tests = [
  {
    name: 'apps: a framed app in relay mode gets every bridge answer from the page',
    async run(h) {
      useApps(h);
      const { page } = await h.open({ beforeLoad: await relaySession(h) });
      await openApp(page, '测试应用');
      const frameUrl = await page.locator('[data-testid="app-frame"]').getAttribute('src');
      assert.match(frameUrl, /\/api\/relay\/dev1\/app\/testapp\/\?_cb=\d+&mc=hub-tok-/);
      assert.equal(await page.locator('[data-testid="app-frame"]').getAttribute('referrerpolicy'), 'no-referrer');
      assert.equal(await page.locator('[data-testid="app-frame"]').getAttribute('sandbox'), 'allow-scripts allow-forms allow-popups');
      const frame = await appFrame(page, 'testapp');
      const probe = (method, params) => frame.evaluate(([m, p]) => window.probe(m, p), [method, params]);

      assert.deepEqual((await probe('listAccounts', {})).result.map((a) => a.id), ['c1']);
      assert.deepEqual((await probe('callCapability', { capability: 'test.echo', params: { a: 1 } })).result.echo, { a: 1 });
      assert.equal((await probe('askAgent', { input: '在吗' })).result, '答复: 在吗');
      assert.deepEqual(await probe('getAppSkillStatus', {}).then((r) => r.result), { id: 'testapp', available: true, enabled: false, title: '测试技能' });
      assert.equal((await probe('listMediaAssets', { kind: 'video' })).result[0].asset_ref, 'file:f2');
      assert.equal((await probe('appProxy', { path: '/api/items' })).result.path, '/api/items');

      // the app library itself, relaying through the page
      const library = await frame.evaluate(async () => {
        await window.Quillmar.kvSet('a/b', 'v1');
        const kv = await window.Quillmar.kvGet('a/b');
        const upload = await window.Quillmar.uploadFile(new File(['hello'], 'h.txt', { type: 'text/plain' }), 'L1');
        const binary = await window.Quillmar.readFile('f1');
        const links = await window.Quillmar.appLinks.list();
        return { kv, upload, binary: binary.contentType, links };
      });
      assert.deepEqual(library.kv, { found: true, key: 'a/b', value: 'v1', version: 1 });
      assert.equal(library.upload.text, 'hello');
      assert.deepEqual(library.upload.fields, { lib_id: 'L1' });
      assert.equal(library.binary, 'image/png');
      assert.deepEqual(library.links, []);

      const streamed = await probe('agentStreamStart', { input: 'x' });
      assert.deepEqual(streamed.result, { done: true });
      assert.deepEqual(streamed.streamed.map((e) => e.event), ['session', 'delta', 'done']);
      const failed = await probe('agentStreamStart', { input: 'fail' });
      assert.equal(failed.ok, true);
      assert.deepEqual(failed.streamed, [{ event: 'error', data: { error: 'agent down' } }]);
      const hanging = frame.evaluate(() => window.probe('agentStreamStart', { input: 'hang' }));
      await waitFor(() => h.fake.requests().some((r) => r.path.endsWith('/agent/stream') && r.body.includes('hang')), { what: 'stream open' });
      const streamId = await frame.evaluate(() => window.probeId());
      await probe('agentStreamCancel', { streamId, sessionId: 's1' });
      assert.deepEqual((await hanging).result, { done: true, canceled: true });
    },
  },
  {
    name: 'apps: refused paths, foreign accounts and tokens reach no device',
    async run(h) {
      useApps(h);
      const { page } = await h.open({ beforeLoad: await relaySession(h) });
      await openApp(page, '测试应用');
      const frame = await appFrame(page, 'testapp');
      const probe = (method, params) => frame.evaluate(([m, p]) => window.probe(m, p), [method, params]);
      h.fake.clearRequests();
      const refused = [
        ['appProxy', { path: '/api/x%2f..%2f..%2fauth' }, '应用代理仅允许调用 /api/*'],
        ['appProxy', { path: '/other' }, '应用代理仅允许调用 /api/*'],
        ['appBridge', { path: '//evil.test/x' }, '应用桥接路径无效'],
        ['appBridge', { path: '/api/%2e%2e/auth/me' }, '应用桥接路径无效'],
        ['updateAccount', { id: 'c2', name: 'x' }, '无权操作该账号'],
        ['deleteAccount', { id: 'c2' }, '无权操作该账号'],
        ['getAppToken', {}, '该应用未声明前端直连，不能获取应用令牌'],
      ];
      for (const [method, params, message] of refused) {
        const reply = await probe(method, params);
        assert.equal(reply.ok, false, method);
        assert.equal(reply.error.message, message);
      }
      const reached = h.fake.requests().filter((r) => !(r.method === 'GET' && r.path.endsWith('/api/connections')) && !r.path.endsWith('/api/events'));
      assert.deepEqual(reached.map((r) => `${r.method} ${r.path}`), []);
      assert.ok(h.fake.state.appsArea.connections.some((c) => c.id === 'c2' && c.name === '别人的号'));
    },
  },
  {
    name: 'apps: a frontend-direct app gets its token only at its origin, and not after navigating away',
    async run(h) {
      useApps(h);
      const { page } = await h.open();
      await openApp(page, '直连应用');
      const element = page.locator('[data-testid="app-frame"]');
      assert.equal(await element.getAttribute('sandbox'), 'allow-scripts allow-forms allow-popups allow-same-origin');
      const frame = await appFrame(page, 'directapp');
      const reply = await frame.evaluate(() => window.probe('getAppToken', {}));
      assert.equal(reply.ok, true);
      assert.match(reply.result.token, /^app-tok-directapp-/);
      assert.equal(reply.origin, new URL(await page.url()).origin);
      // after navigating to another origin the frame is no longer answered
      const other = h.fake.url.replace('127.0.0.1', 'localhost');
      await frame.evaluate((url) => (window.location.href = url), `${other}/app/directapp/`);
      const moved = await waitFor(() => page.frames().find((f) => f.url().startsWith(other)), { what: 'navigated frame' });
      await waitFor(() => moved.evaluate(() => typeof window.probe === 'function').catch(() => false), { what: 'moved probe' });
      h.fake.clearRequests();
      const silent = await moved.evaluate(() => window.probe('listAccounts', {}, 1500));
      assert.equal(silent.timeout, true);
      assert.deepEqual(h.fake.requests().filter((r) => r.path === '/api/connections'), []);
    },
  },
  {
    name: 'apps: remote-browser links reach the app without the hub token, openExternal adds it',
    async run(h) {
      useApps(h);
      const double = { commands: { ...DESKTOP_COMMANDS, open_browser_window: null } };
      const relay = await relaySession(h);
      const { page, context } = await h.open({
        beforeLoad: async (args) => {
          await relay(args);
          Object.assign(double, await installHostDouble(args.context, double));
        },
      });
      void context;
      await openApp(page, '测试应用');
      const frame = await appFrame(page, 'testapp');
      const reply = await frame.evaluate(() => window.probe('callCapability', { capability: 'douyin.publish.login' }));
      const novnc = reply.result.novncUrl;
      assert.match(novnc, /\/api\/relay\/dev1\/novnc\/6080\/vnc\.html\?/);
      assert.doesNotMatch(novnc, /mc/);
      const opened = await frame.evaluate((url) => window.probe('openExternal', { url }), novnc);
      assert.deepEqual(opened.result, { opened: true, url: novnc });
      const calls = await double.calls(page, 'open_browser_window');
      assert.equal(calls.length, 1);
      const target = new URL(calls[0].args.url);
      assert.match(target.searchParams.get('mc'), /^hub-tok-/);
      assert.match(target.searchParams.get('path'), /websockify\?mc=hub-tok-/);
      assert.equal(calls[0].args.bare, true);
    },
  },
  {
    name: 'apps: the main window answers app-link requests from app windows',
    async run(h) {
      useApps(h);
      let double;
      const { page } = await h.open({
        beforeLoad: async ({ context }) => {
          double = await installHostDouble(context, { commands: { ...DESKTOP_COMMANDS, complete_app_link_request: null } });
        },
      });
      await visible(page, '[data-testid="main-layout"]');
      await waitFor(() => double.listening(page, 'app-link://request'), { what: 'app-link listener' });
      const request = {
        template: 'relay',
        resource_type: 'channel',
        resource: { id: 'r1' },
        participants: ['testapp', 'directapp'],
        grants: [{ source: 'testapp', target: 'directapp', message_type: 'note' }],
      };
      const completion = (id) =>
        waitFor(async () => (await double.calls(page, 'complete_app_link_request')).find((c) => c.args.requestId === id), { what: id });
      await double.emit(page, 'app-link://request', { request_id: 'app-link-1', app_id: 'testapp', action: 'ensure', payload: { request } });
      await completion('app-link-1');
      await double.emit(page, 'app-link://request', { request_id: 'app-link-2', app_id: 'testapp', action: 'list', payload: {} });
      await double.emit(page, 'app-link://request', { request_id: 'app-link-3', app_id: 'testapp', action: 'create', payload: { request: { ...request, participants: ['testapp'] } } });
      const done = await waitFor(async () => {
        const calls = await double.calls(page, 'complete_app_link_request');
        return calls.length === 3 ? calls : null;
      }, { what: 'three completions' });
      const byId = Object.fromEntries(done.map((c) => [c.args.requestId, c.args.result]));
      assert.equal(byId['app-link-1'].Ok.link_id, 'l1');
      assert.equal(byId['app-link-2'].Ok.length, 1);
      assert.equal(byId['app-link-3'].Err.message, '链路必须包含参与者和授权');
      assert.equal(byId['app-link-3'].Err.code, 'APP_LINK_INVALID_REQUEST');
      // a revoke answered with 204 still completes with exactly one member
      h.fake.state.appsArea.revokeEmpty = true; // set once the fake made its app data
      await double.emit(page, 'app-link://request', { request_id: 'app-link-4', app_id: 'testapp', action: 'revoke', payload: { link_id: 'l1' } });
      const revoked = await completion('app-link-4');
      assert.deepEqual(revoked.args.result, { Ok: null });
    },
  },
  {
    name: 'apps: a scan binding shows its QR code and closing it cancels the call; the monitor tells a non-process app',
    async run(h) {
      useApps(h);
      h.fake.state.homeMarket = { apps: [], installs: [] };
      h.fake.patch({ apps: { testapp: { status: { v2: false } } } });
      const { page } = await h.open();
      await openApp(page, '测试应用');
      const frame = await appFrame(page, 'testapp');
      const binding = frame.evaluate(() => window.probe('bindAccount', { platform: 'wechat', name: '微信号' }, 20000));
      await page.getByText('扫码绑定 · wechat').first().waitFor();
      await page.getByText('请用手机微信「扫一扫」扫码登录。').first().waitFor();
      await page.getByRole('img', { name: '绑定二维码' }).waitFor();
      await page.keyboard.press('Escape');
      const reply = await binding;
      assert.equal(reply.ok, false);
      assert.equal(reply.error.message, '绑定已取消');
      const started = h.fake.requests().find((r) => r.path === '/api/connections/bind');
      assert.deepEqual(JSON.parse(started.body), { platform: 'wechat', app_id: 'testapp', name: '微信号' });

      await page.getByRole('button', { name: '监控 / 日志' }).click();
      await page.getByText('测试应用 · 监控').first().waitFor();
      await page.getByText('该应用不是设备端独立进程应用，无运行状态/日志。').first().waitFor();
    },
  },
];
