// The settings screen in Chromium: navigation, appearance, About and the one-click update (with
// the host double where the desktop is needed), credits, recharge and orders, account and services.
import assert from 'node:assert/strict';
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { defaultSystemData } from '@quillmar/fake-device/services/system.js';
import { defaultBillingData } from '@quillmar/fake-device/services/home-billing.js';
import { waitFor } from '../harness.mjs';
import { HOST_VERSION, hostCalls, installHostDouble } from '../host-double.mjs';

const visible = (page, selector, timeout = 10000) => page.locator(selector).first().waitFor({ state: 'visible', timeout });

async function openSettings(h, options = {}) {
  const opened = await h.open(options);
  await visible(opened.page, '[data-testid="main-layout"]');
  await opened.page.keyboard.press('Control+,');
  await visible(opened.page, '[data-testid="settings-screen"]');
  return opened;
}

const section = async (page, key) => {
  await page.locator(`[data-section="${key}"]`).click();
  await waitFor(async () => (await page.locator('[data-settings-section]').getAttribute('data-settings-section')) === key, { what: key });
};

const requestsTo = (h, method, path) => h.fake.requests().filter((r) => r.method === method && r.path === path);
const statusText = (page) => page.locator('[data-testid="update-status"]').innerText();
const waitStatus = (page, text, timeout = 20000) => visible(page, `[data-testid="update-status"]:text-is("${text}")`, timeout);

function withSystem(h, patch) {
  h.fake.state.system = { ...defaultSystemData(), ...patch };
}

async function confirmDialog(page, button) {
  const dialog = page.locator('[data-testid="dialog"]');
  await dialog.waitFor();
  const text = await dialog.innerText();
  await dialog.getByRole('button', { name: button, exact: true }).click();
  await dialog.waitFor({ state: 'detached' });
  return text;
}

const menuKeys = (page) => page.locator('[data-section]').evaluateAll((nodes) => nodes.map((n) => n.getAttribute('data-section')));

export const tests = [
  {
    name: 'settings: the user menu opens the recharge section, and a second request switches while open',
    async run(h) {
      const { page } = await h.open();
      await visible(page, '[data-testid="main-layout"]');
      await page.locator('[data-testid="user-card"]').click();
      await page.locator('[role="menuitem"]:has-text("充值中心")').click();
      await visible(page, '[data-testid="recharge-page"]');
      await section(page, 'appearance');
      await page.locator('[data-testid="user-card"]').click();
      await page.locator('[role="menuitem"]:has-text("充值中心")').click();
      await visible(page, '[data-testid="recharge-page"]');
      await page.keyboard.press('Control+,');
      assert.equal(await page.locator('[data-settings-section]').getAttribute('data-settings-section'), 'recharge', 'the pending section was taken once');
    },
  },
  {
    name: 'settings: brand switches hide sections and the first offered one opens',
    async run(h) {
      h.fake.state.ui = { ...defaultUiData(), brand: { ...defaultUiData().brand, settingsMenu: { appearance: false, services: false }, features: { orders: false } } };
      const { page } = await openSettings(h);
      assert.deepEqual(await menuKeys(page), ['account', 'recharge', 'about']);
      await visible(page, '[data-testid="account-section"]');
    },
  },
  {
    name: 'settings: dark theme applies and is saved; a failing save still changes it; the voice switch is stored',
    async run(h) {
      const { page } = await openSettings(h);
      h.fake.script({ method: 'PUT', path: '/api/settings', reply: { status: 500, json: { error: 'down' } } });
      await page.getByRole('button', { name: '深色' }).click();
      await waitFor(() => page.evaluate(() => document.documentElement.classList.contains('dark')), { what: 'dark theme' });
      await page.getByRole('button', { name: '浅色' }).click();
      await waitFor(() => requestsTo(h, 'PUT', '/api/settings').length === 2, { what: 'two saves' });
      assert.deepEqual(requestsTo(h, 'PUT', '/api/settings').map((r) => JSON.parse(r.body)), [
        { scope: 'global', key: 'appearance', value: { theme: 'dark' } },
        { scope: 'global', key: 'appearance', value: { theme: 'light' } },
      ]);
      assert.equal(await page.evaluate(() => document.documentElement.classList.contains('dark')), false);
      const voice = page.getByRole('switch', { name: '语音助手' });
      await voice.click();
      assert.equal(await page.evaluate(() => localStorage.getItem('voice.enabled')), '1');
      await voice.click();
      assert.equal(await page.evaluate(() => localStorage.getItem('voice.enabled')), '0');
    },
  },
  {
    name: 'about: in a plain browser the name shows without a version, and the one-click update reports the desktop-only check',
    async run(h) {
      const { page } = await openSettings(h);
      await section(page, 'about');
      assert.equal(await page.locator('[data-testid="about-name"]').innerText(), 'Pilot Deck');
      assert.equal(await page.locator('[data-testid="about-version"]').count(), 0);
      await page.getByRole('button', { name: '一键更新' }).click();
      await waitStatus(page, '均无可用更新(检查有失败:仅桌面端可用)。');
    },
  },
  {
    name: 'about: the check shows the component table and app manager notices',
    async run(h) {
      withSystem(h, {
        updateCheck: {
          configured: true,
          has_update: true,
          ota_schema: 1,
          app_manager: { installed: true },
          components: [
            { id: 'agent-runtime', name: 'agent-runtime', service: 'agent-runtime', current: '0.9.0', available: '0.9.1', has_update: true },
            { id: 'app-manager-bundle', name: 'DadIdiridu', type: 'bundle', current: '1.0.0', has_update: false, blocked_reason: '需要 OTA schema 2' },
          ],
        },
      });
      const { page } = await openSettings(h);
      await section(page, 'about');
      await page.getByRole('button', { name: '检查更新' }).click();
      await visible(page, '[data-testid="update-components"]');
      const table = await page.locator('[data-testid="update-components"]').innerText();
      assert.match(table, /agent-runtime\s+agent-runtime\s+0\.9\.0\s+0\.9\.1\s+有更新/);
      assert.match(table, /DadIdiridu\s+原子 bundle\s+1\.0\.0\s+—\s+需要 OTA schema 2/);
      await visible(page, 'text=DadIdiridu：需要先升级 OTA 基础组件，确认设备支持 OTA schema 2 后才能升级。');
    },
  },
  {
    name: 'about: one-click update runs the device first, waits, re-checks and installs the client through the host',
    async run(h) {
      withSystem(h, {
        updateCheck: { configured: true, has_update: true },
        statusAnswers: [{ running: true, log: '下载中' }, { running: false }, { running: false, operation_id: 'op-1', result: 'succeeded', log: '完成' }],
      });
      const { page } = await h.open({
        beforeLoad: ({ context }) => installHostDouble(context, { commands: { check_update: '9.9.9', install_update: false } }),
      });
      // the desktop's update polling asks first; going on opens the pending section "update", which is About
      await confirmDialog(page, '前往更新');
      await visible(page, '[data-testid="update-panel"]');
      assert.equal(await page.locator('[data-settings-section]').getAttribute('data-settings-section'), 'about');
      assert.equal(await page.locator('[data-testid="about-version"]').innerText(), `v${HOST_VERSION}`);
      h.fake.state.system.updateCheck = { configured: true, has_update: true };
      await page.getByRole('button', { name: '一键更新' }).click();
      const message = await confirmDialog(page, '开始更新');
      assert.match(message, /发现可用更新:服务端、客户端 9\.9\.9。将先更新服务端、再更新客户端。发现设备端更新：服务组件。更新期间连接可能短暂中断。客户端更新完成后会自动重启 App。确认更新？/);
      await waitStatus(page, '客户端已是最新版本。');
      const statusCalls = requestsTo(h, 'GET', '/api/system/update/status').length;
      assert.equal(statusCalls, 3);
      assert.equal((await hostCalls(page, 'install_update')).length, 1);
      assert.equal(await page.locator('[data-testid="update-log"]').innerText(), '完成');
    },
  },
  {
    name: 'about: a rolled-back device update never installs the client',
    async run(h) {
      withSystem(h, {
        updateCheck: { configured: true, has_update: true },
        statusAnswers: [{ fail: 502 }, { fail: 502 }, { running: false }, { running: false, operation_id: 'op-1', result: 'rolled_back' }],
      });
      const { page } = await h.open({ beforeLoad: ({ context }) => installHostDouble(context, { commands: { check_update: '9.9.9' } }) });
      await confirmDialog(page, '前往更新');
      await visible(page, '[data-testid="update-panel"]');
      await page.getByRole('button', { name: '一键更新' }).click();
      await confirmDialog(page, '开始更新');
      await waitStatus(page, '设备端升级失败，但已恢复上一版本。客户端暂未更新。');
      assert.equal(await page.locator('[data-testid="update-log"]').innerText(), '[服务端重启中，等待恢复…]');
      assert.equal((await hostCalls(page, 'install_update')).length > 0, false);
    },
  },
  {
    name: 'about: another operation id ends with the re-check text',
    async run(h) {
      withSystem(h, {
        updateCheck: { configured: true, has_update: true, components: [{ id: 'rt', name: '运行时', has_update: true }] },
        statusAnswers: [{ running: false }, { running: false, operation_id: 'op-2', result: 'succeeded' }],
      });
      const { page } = await openSettings(h);
      await section(page, 'about');
      await page.getByRole('button', { name: '一键更新' }).click();
      await confirmDialog(page, '开始更新');
      await waitStatus(page, '设备端更新已结束，但 运行时 仍显示有新版本，若再次更新后仍是这样，请联系运维。');
    },
  },
  {
    name: 'about: the status wait gives up after five minutes',
    async run(h) {
      withSystem(h, { updateCheck: { configured: true, has_update: true }, statusAnswers: [{ running: true, operation_id: 'op-1' }] });
      const { page } = await openSettings(h, { clock: true });
      await section(page, 'about');
      await page.getByRole('button', { name: '一键更新' }).click();
      await confirmDialog(page, '开始更新');
      await waitStatus(page, '服务端更新已启动');
      await page.clock.runFor(2000);
      await waitFor(() => requestsTo(h, 'GET', '/api/system/update/status').length === 1, { what: 'first status request' });
      await page.clock.fastForward(5 * 60 * 1000);
      await waitStatus(page, '等待设备端更新超时，更新可能仍在进行，请稍后点击「检查更新」查看结果。');
      assert.ok(requestsTo(h, 'GET', '/api/system/update/status').length <= 2, 'one request per tick');
    },
  },
  {
    name: 'credits: debt alert, tiles, and the batch pager follows a shrinking total',
    async run(h) {
      const billing = defaultBillingData();
      billing.summary.debt_micro = 1_500_000;
      h.fake.state.billing = billing;
      const { page } = await openSettings(h);
      await section(page, 'account');
      await visible(page, '[data-testid="credit-debt"]');
      assert.match(await page.locator('[data-testid="credit-debt"]').innerText(), /账户待补 1\.5 积分,充值后可继续使用/);
      await visible(page, 'text=123.45');
      const pager = page.getByRole('navigation', { name: '积分包分页' });
      assert.match(await pager.innerText(), /1 \/ 3/);
      await pager.getByRole('button', { name: '下一页' }).click();
      await pager.getByRole('button', { name: '下一页' }).click();
      await visible(page, 'nav[aria-label="积分包分页"] >> text=3 / 3');
      billing.lots = billing.lots.slice(0, 25);
      await page.getByRole('button', { name: '刷新' }).click();
      await visible(page, 'nav[aria-label="积分包分页"] >> text=2 / 2');
      assert.match(await page.getByRole('table', { name: '用量明细' }).innerText(), /输入 12,345 \/ 输出 678 Token[\s\S]*2\.3 秒[\s\S]*应用服务/);
    },
  },
  {
    name: 'account: quota tiles without Home billing, and the unavailable-account alert',
    async run(h) {
      const billing = defaultBillingData();
      billing.summary.billing_backend = 'gateway';
      h.fake.state.billing = billing;
      withSystem(h, { account: { available: true, balance: { total: 1, used: 0.5, remaining: 0.5 }, profile: { username: 'admin', request_count: 7 } } });
      const { page } = await openSettings(h);
      await section(page, 'account');
      await visible(page, '[data-testid="quota-tiles"]');
      assert.match(await page.locator('[data-testid="quota-tiles"]').innerText(), /剩余 \(quota\)\s+250,000/);
      assert.equal(await page.locator('[data-testid="credit-overview"]').count(), 0);
      assert.match(await page.locator('[data-testid="model-rows"]').innerText(), /通义千问 Max、deepseek-chat/);
      h.fake.state.system.account = { available: false, error: 'token expired' };
      await page.getByRole('button', { name: '刷新' }).click();
      await visible(page, '[data-testid="account-unavailable"]');
      assert.match(await page.locator('[data-testid="account-unavailable"]').innerText(), /账户信息暂时获取失败[\s\S]*token expired/);
    },
  },
  {
    name: 'recharge: order_busy keeps the order number, order_closed drops it, and the payment turns paid',
    async run(h) {
      const busy = { status: 200, json: { code: 40900, msg: '订单处理中', data: { error_code: 'order_busy' } } };
      const closed = { status: 200, json: { code: 40901, msg: '订单已关闭', data: { error_code: 'order_closed' } } };
      h.fake.script({ method: 'POST', path: '/api/v1/payment/orders', times: 2, reply: busy });
      const { page } = await openSettings(h);
      await section(page, 'recharge');
      const pay = page.getByRole('button', { name: '确定支付（￥50.00）' });
      await pay.click();
      await visible(page, 'text=订单处理中');
      await pay.click();
      await waitFor(() => requestsTo(h, 'POST', '/api/v1/payment/orders').length === 2, { what: 'second create' });
      h.fake.script({ method: 'POST', path: '/api/v1/payment/orders', reply: closed });
      await pay.click();
      await waitFor(() => requestsTo(h, 'POST', '/api/v1/payment/orders').length === 3, { what: 'third create' });
      await visible(page, 'text=订单已关闭');
      await pay.click();
      await visible(page, '[data-testid="payment-qr"]');
      const numbers = requestsTo(h, 'POST', '/api/v1/payment/orders').map((r) => JSON.parse(r.body).client_order_no);
      assert.equal(numbers[0], numbers[1]);
      assert.equal(numbers[1], numbers[2]);
      assert.notEqual(numbers[3], numbers[2]);
      assert.match(numbers[3], /^po[0-9a-z]{22}$/);
      assert.match(await page.locator('[data-testid="payment-dialog"]').innerText(), /微信支付[\s\S]*￥50\.00[\s\S]*手续费 ￥0\.30[\s\S]*支付即同意《充值服务协议》/);
      await visible(page, '[data-testid="payment-paid"]', 15000);
      assert.match(await page.locator('[data-testid="payment-paid"]').innerText(), /支付成功\s+感谢您的下单，订单已受理/);
    },
  },
  {
    name: 'recharge: three other business rejects drop the attempt',
    async run(h) {
      const reject = { status: 200, json: { code: 40010, msg: '金额超出限制', data: { error_code: 'amount_limit' } } };
      h.fake.script({ method: 'POST', path: '/api/v1/payment/orders', times: 3, reply: reject });
      const { page } = await openSettings(h);
      await section(page, 'recharge');
      const pay = page.getByRole('button', { name: '确定支付（￥50.00）' });
      for (let i = 1; i <= 3; i += 1) {
        await pay.click();
        await waitFor(() => requestsTo(h, 'POST', '/api/v1/payment/orders').length === i, { what: `create ${i}` });
        await visible(page, 'text=金额超出限制');
      }
      await pay.click();
      const numbers = requestsTo(h, 'POST', '/api/v1/payment/orders').map((r) => JSON.parse(r.body).client_order_no);
      assert.equal(new Set(numbers.slice(0, 3)).size, 1);
      assert.notEqual(numbers[3], numbers[0]);
      await visible(page, '[data-testid="payment-qr"]');
    },
  },
  {
    name: 'recharge: a payment still pending after five minutes fails',
    async run(h) {
      const billing = defaultBillingData();
      billing.paidAfterPolls = null;
      h.fake.state.billing = billing;
      const { page } = await openSettings(h, { clock: true });
      await section(page, 'recharge');
      await page.getByRole('button', { name: '确定支付（￥50.00）' }).click();
      await visible(page, '[data-testid="payment-qr"]');
      await page.clock.runFor(2000);
      await waitFor(() => h.fake.requests().some((r) => r.method === 'GET' && r.path.startsWith('/api/v1/payment/orders/')), { what: 'first poll' });
      await page.clock.fastForward(5 * 60 * 1000);
      await visible(page, '[data-testid="payment-failed"]');
      assert.match(await page.locator('[data-testid="payment-failed"]').innerText(), /支付失败原因：支付未完成，请稍后重试/);
    },
  },
  {
    name: 'orders: the numbered pager, search back to page 1, the sort toggle and the empty state',
    async run(h) {
      const picture = 'data:image/svg+xml,%3Csvg xmlns=%22http://www.w3.org/2000/svg%22/%3E';
      h.fake.state.ui = { ...defaultUiData(), brand: { ...defaultUiData().brand, branding: { ordersEmpty: picture } } };
      const { page } = await openSettings(h);
      await section(page, 'orders');
      const pager = page.getByRole('navigation', { name: '订单分页' });
      await pager.getByRole('button', { name: '5', exact: true }).click();
      await pager.getByRole('button', { name: '7', exact: true }).click();
      await waitFor(async () => (await pager.innerText()).replace(/\s+/g, ' ') === '上一页 5 6 7 8 9 … 12 下一页', { what: 'window of page 7' });
      const firstRow = () => page.getByRole('table', { name: '我的订单' }).locator('tbody tr').first().innerText();
      const before = await firstRow();
      await page.getByRole('button', { name: '按创建时间从新到旧排序' }).click();
      assert.notEqual(await firstRow(), before);
      await page.getByRole('searchbox', { name: '搜索订单' }).fill('QM00000');
      await waitFor(() => h.fake.requests().some((r) => r.query.includes('keyword=QM00000') && r.query.includes('p=1&')), { what: 'search on page 1' });
      await page.getByRole('searchbox', { name: '搜索订单' }).fill('nothing-matches');
      await visible(page, '[data-testid="orders-empty"]');
      assert.equal((await page.locator('[data-testid="orders-empty"]').innerText()).trim(), '暂无订单');
      assert.equal(await page.locator('[data-testid="orders-empty"] img').getAttribute('src'), picture);
    },
  },
  {
    name: 'services: rows, versions and the restart and reset paths',
    async run(h) {
      withSystem(h, { dropConnection: true });
      const { page } = await openSettings(h);
      await section(page, 'services');
      await visible(page, '[data-service="quillmar"]');
      assert.match(await page.locator('[data-service="quillmar"]').innerText(), /quillmar · 运行中\s*当前 v1\.2\.3/);
      assert.doesNotMatch(await page.locator('[data-service="quillmar"]').innerText(), /最新/);
      assert.match(await page.locator('[data-service="agent-runtime"]').innerText(), /当前 0\.9\.0\s*最新 0\.9\.1/);
      assert.match(await page.locator('[data-service="ffmpeg"]').innerText(), /依赖[\s\S]*ffmpeg · 未安装[\s\S]*不可重启/);
      await page.locator('[data-service="quillmar"]').getByRole('button', { name: '重启' }).click();
      await confirmDialog(page, '重启');
      await visible(page, '[data-testid="services-message"]:text-is("主服务重启中，连接短暂中断，稍后自动恢复。")');
      await page.getByRole('button', { name: '恢复出厂设置' }).click();
      let dialog = page.locator('[data-testid="dialog"]');
      await dialog.locator('input').fill('reset');
      await dialog.getByRole('button', { name: '恢复出厂' }).click();
      assert.match(await confirmDialog(page, '确定'), /未执行[\s\S]*输入不匹配,已取消恢复出厂。/);
      assert.equal(requestsTo(h, 'POST', '/api/system/init').length, 0);
      h.fake.state.system.dropConnection = false;
      await page.getByRole('button', { name: '恢复出厂设置' }).click();
      dialog = page.locator('[data-testid="dialog"]');
      await dialog.locator('input').fill(' RESET ');
      await dialog.getByRole('button', { name: '恢复出厂' }).click();
      await waitFor(() => requestsTo(h, 'POST', '/api/system/init').length === 1, { what: 'reset call' });
      assert.deepEqual(JSON.parse(requestsTo(h, 'POST', '/api/system/init')[0].body), { confirm: 'RESET' });
      await visible(page, 'text=设备正在恢复出厂并重启…');
    },
  },
  {
    name: 'services: without restart permission no row has a restart control',
    async run(h) {
      h.fake.state.ui = { ...defaultUiData(), brand: { ...defaultUiData().brand, operations: { allowServiceRestart: false, allowRestartAll: false, allowFactoryReset: false } } };
      const { page } = await openSettings(h);
      await section(page, 'services');
      await visible(page, '[data-service="quillmar"]');
      assert.equal(await page.locator('[data-testid="service-rows"]').getByRole('button').count(), 0);
      assert.equal(await page.locator('text=不可重启').count(), 0);
      assert.equal(await page.getByRole('button', { name: '全部重启' }).count(), 0);
      assert.equal(await page.locator('[data-testid="factory-reset"]').count(), 0);
    },
  },
  {
    name: 'services: a failed load shows its error, refresh recovers, and restart-all reports and reloads',
    async run(h) {
      h.fake.script({ method: 'GET', path: '/api/system/services', reply: { status: 500, json: { error: '服务列表不可用' } } });
      const { page } = await openSettings(h);
      await section(page, 'services');
      await visible(page, '[role="alert"]:has-text("获取服务状态失败：")');
      await page.getByRole('button', { name: '刷新状态' }).click();
      await visible(page, '[data-service="quillmar"]');
      const loads = () => requestsTo(h, 'GET', '/api/system/services').length;
      const before = loads();
      await page.getByRole('button', { name: '全部重启' }).click();
      assert.match(await confirmDialog(page, '全部重启'), /将依次重启本设备所有后台服务,主服务最后重启——连接会短暂中断、稍后自动恢复。确认全部重启？/);
      await visible(page, '[data-testid="services-message"]:text-is("已触发全部重启,连接短暂中断,稍后自动恢复。")');
      await waitFor(() => loads() === before + 1, { what: 'reload after restart-all' });
      assert.equal(requestsTo(h, 'POST', '/api/system/services/restart-all').length, 1);
    },
  },
];
