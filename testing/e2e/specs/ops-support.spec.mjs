// The ops-support frame in Chromium: through the host's loopback proxy (a stand-in host), through
// the hub relay when the proxy is refused or in a plain browser, and the load time-out without either.
import assert from 'node:assert/strict';
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { defaultAppsData, scenarioApps } from '@quillmar/fake-device/services/apps.js';
import { waitFor } from '../harness.mjs';
import { installHostDouble } from '../host-double.mjs';

const visible = (locator) => locator.first().waitFor({ state: 'visible', timeout: 10000 });
const PROXY_TOKEN = 'ab'.repeat(32);
const DESKTOP = { 'plugin:app|version': '2.2.3', 'plugin:window|is_maximized': false, release_ops_support_localhost_proxy: null };

function useApps(h) {
  h.fake.state.ui = { ...defaultUiData(), installedApps: scenarioApps() };
  h.fake.state.appsArea = { ...defaultAppsData(), proxyToken: PROXY_TOKEN };
}

async function hubToken(h) {
  const reply = await fetch(`${h.fake.url}/api/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ username: 'admin', password: 'secret' }),
  });
  return (await reply.json()).token;
}

function stored(values) {
  return (context) =>
    context.addInitScript((entries) => {
      try {
        for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
      } catch {
        // frames without storage
      }
    }, values);
}

async function openOps(page) {
  await visible(page.locator('[data-testid="main-layout"]'));
  await page.locator('[data-nav="apps"]').click();
  await page.getByRole('button', { name: '打开客服中心' }).click();
}

const frameSrc = (page) => page.locator('[data-testid="app-frame"]').getAttribute('src');

export const tests = [
  {
    name: 'ops-support: on the desktop the frame loads through the loopback proxy',
    async run(h) {
      useApps(h);
      let double;
      const { page } = await h.open({
        beforeLoad: async ({ context }) => {
          double = await installHostDouble(context, { commands: { ...DESKTOP, prepare_ops_support_localhost_proxy: `${h.fake.url}/${PROXY_TOKEN}` } });
        },
      });
      await openOps(page);
      await visible(page.locator('[data-testid="app-frame"]'));
      assert.match(await frameSrc(page), new RegExp(`^${h.fake.url}/${PROXY_TOKEN}/app/ops-support-center/\\?_cb=\\d+$`));
      assert.equal(await page.locator('[data-testid="app-frame"]').getAttribute('sandbox'), 'allow-scripts allow-forms allow-popups allow-same-origin');
      assert.equal(await page.locator('[data-testid="app-frame"]').getAttribute('allow'), 'microphone');
      await visible(page.frameLocator('[data-testid="app-frame"]').getByText('ops ready'));
      const prepares = await double.calls(page, 'prepare_ops_support_localhost_proxy');
      assert.deepEqual(prepares.map((c) => c.args), [{ deviceBase: h.fake.url }]);
    },
  },
  {
    name: 'ops-support: a refused proxy and a plain browser fall back to the hub relay with the token',
    async run(h) {
      for (const desktop of [true, false]) {
        useApps(h);
        const mc = await hubToken(h);
        const { page } = await h.open({
          beforeLoad: async ({ context }) => {
            await stored({ 'device.id': 'dev1', 'mc.token': mc })(context);
            if (desktop) {
              await installHostDouble(context, { commands: { ...DESKTOP, prepare_ops_support_localhost_proxy: { reject: '无法建立客服中心本机安全连接' } } });
            }
          },
        });
        await openOps(page);
        await visible(page.locator('[data-testid="app-frame"]'));
        assert.match(await frameSrc(page), new RegExp(`^https://hub\\.quillmar\\.invalid/api/relay/dev1/app/ops-support-center/\\?_cb=\\d+&mc=${mc}$`));
        await visible(page.frameLocator('[data-testid="app-frame"]').getByText('ops ready'));
        assert.deepEqual(await h.endTest(), []);
      }
    },
  },
  {
    name: 'ops-support: without a relay in a plain browser the view times out after 15 s',
    async run(h) {
      useApps(h);
      const { page } = await h.open({ clock: true });
      await openOps(page);
      await visible(page.getByText('正在打开客服中心…'));
      assert.equal(await page.locator('[data-testid="app-frame"]').count(), 0);
      await page.clock.fastForward(15_001);
      await visible(page.getByText('加载超时，请检查设备连接后重试'));
    },
  },
  {
    name: 'ops-support: the proxy is prepared at page start and released when the device base changes',
    async run(h) {
      useApps(h);
      h.fake.script({
        method: 'GET',
        path: '/api/devices',
        times: 5,
        reply: { json: [{ device_id: 'dev_a', name: '客厅', address: h.fake.url, tunnel: true, online: true }] },
      });
      let double;
      const { page } = await h.open({
        beforeLoad: async ({ context }) => {
          await stored({ 'device.id': 'dev_a' })(context);
          double = await installHostDouble(context, { commands: { ...DESKTOP, prepare_ops_support_localhost_proxy: `${h.fake.url}/${PROXY_TOKEN}` } });
        },
      });
      await visible(page.locator('[data-testid="main-layout"]'));
      const commands = async () =>
        (await double.calls(page)).map((c) => c.command).filter((name) => name.includes('ops_support'));
      await waitFor(async () => (await commands()).length === 1, { what: 'eager prepare' });
      await page.locator('[data-testid="user-card"]').click();
      await page.getByText('设备管理', { exact: true }).click();
      await page.getByRole('button', { name: '外网中继' }).click();
      await waitFor(async () => (await commands()).includes('release_ops_support_localhost_proxy'), { what: 'release' });
      assert.deepEqual((await commands()).slice(0, 2), ['prepare_ops_support_localhost_proxy', 'release_ops_support_localhost_proxy']);
    },
  },
];
