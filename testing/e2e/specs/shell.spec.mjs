// The shell in Chromium: what shows with and without a session, brand failures, screens, the
// palette and popup topic windows.
import assert from 'node:assert/strict';
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { waitFor } from '../harness.mjs';
import { installHostDouble } from '../host-double.mjs';

const visible = (page, selector) => page.locator(selector).first().waitFor({ state: 'visible', timeout: 10000 });

export const tests = [
  {
    name: 'with a stored session the main layout shows under the brand',
    async run(h) {
      const { page } = await h.open();
      await visible(page, '[data-testid="main-layout"]');
      await visible(page, '[data-testid="sidebar"]');
      const column = page.locator('[data-layout]');
      assert.equal(await column.getAttribute('data-layout'), 'classic');
      assert.equal(await column.getAttribute('data-oem'), 'quillmar');
      assert.equal(await page.locator('[data-testid="title-bar"]').count(), 0, 'no title bar outside the desktop host');
      assert.equal(await page.title(), 'Pilot Deck');
      await waitFor(() => h.fake.requests().some((r) => r.path === '/api/agents/bootstrap-defaults'), { what: 'default agents' });
    },
  },
  {
    name: 'without a session the sign-in slot shows, drawn by the entry script alone',
    async run(h) {
      const scripts = [];
      const { page } = await h.open({
        session: false,
        beforeLoad: ({ page }) => page.on('request', (r) => r.resourceType() === 'script' && scripts.push(new URL(r.url()).pathname)),
      });
      await visible(page, '[data-slot="sign-in"]');
      assert.equal(await page.locator('[data-testid="main-layout"]').count(), 0);
      // the entry is the page's module script and the chunks the page itself preloads with it
      const entry = await page.evaluate(() =>
        [...document.querySelectorAll('script[type="module"][src], link[rel="modulepreload"]')].map((e) => new URL(e.src || e.href).pathname),
      );
      assert.deepEqual(scripts.filter((path) => !entry.includes(path)), [], 'scripts beyond the entry before the first screen');
    },
  },
  {
    name: 'a brand manifest failure shows the brand error, and retry recovers',
    async run(h) {
      h.fake.script({ method: 'GET', path: '/api/v1/oem/manifest', reply: { status: 500, json: { error: 'down' } } });
      const { page } = await h.open();
      await visible(page, '[data-testid="brand-error"]');
      assert.match(await page.locator('[data-testid="brand-error"]').innerText(), /OEM 配置请求失败\(500\)/);
      await page.getByRole('button', { name: '重试' }).click();
      await visible(page, '[data-testid="main-layout"]');
    },
  },
  {
    name: 'the sidebar switches screens and keeps the apps screen',
    async run(h) {
      const { page } = await h.open();
      await visible(page, '[data-testid="main-layout"]');
      for (const tab of ['tasks', 'files', 'apps', 'templates']) {
        await page.locator(`[data-nav="${tab}"]`).click();
        await visible(page, `[data-screen="${tab}"]`);
        assert.equal(await page.locator(`[data-nav="${tab}"]`).getAttribute('aria-current'), 'page');
      }
      // apps stays mounted, hidden
      assert.equal(await page.locator('[data-screen="apps"]').count(), 1);
      assert.equal(await page.locator('[data-screen="apps"]').isHidden(), true);
      await page.locator('[data-nav="agents"]').click();
      await visible(page, '[data-screen="agents"]');
      await page.keyboard.press('Control+,');
      await visible(page, '[data-screen="settings"]');
    },
  },
  {
    name: 'the user card shows the stats and signs out',
    async run(h) {
      const { page } = await h.open();
      await visible(page, '[data-testid="main-layout"]');
      await page.locator('[data-testid="user-card"]').click();
      await visible(page, 'text=3,456');
      for (const item of ['应用设置', '我的团队', '充值中心', '设备管理', '退出登录']) await visible(page, `[role="menuitem"]:has-text("${item}")`);
      assert.equal(await page.locator('[role="menuitem"]:has-text("一键更新")').count(), 0);
      await page.locator('[role="menuitem"]:has-text("退出登录")').click();
      await visible(page, '[data-slot="sign-in"]');
      assert.equal(await page.evaluate(() => localStorage.getItem('agent.token')), null);
    },
  },
  {
    name: 'the command palette opens with Ctrl+K, filters and runs an entry',
    async run(h) {
      const { page } = await h.open();
      await visible(page, '[data-testid="main-layout"]');
      await page.keyboard.press('Control+k');
      await visible(page, '[data-testid="command-palette"]');
      await page.keyboard.type('资源');
      const items = page.locator('[cmdk-item]');
      await waitFor(async () => (await items.count()) === 1, { what: 'one entry' });
      await page.keyboard.press('Enter');
      await visible(page, '[data-screen="files"]');
      await page.locator('[data-testid="sidebar-search"]').click();
      await visible(page, '[data-testid="command-palette"]');
      await page.keyboard.type('zzz');
      await visible(page, 'text=未找到结果');
      await page.keyboard.press('Escape');
      await page.locator('[data-testid="command-palette"]').waitFor({ state: 'detached' });
    },
  },
  {
    name: 'the palette lists the agents in order, and a failed opening shows the alert',
    async run(h) {
      // the agent has no conversation yet and creating one fails
      h.fake.script({ method: 'POST', path: '/api/sessions', reply: { status: 500, json: { error: 'down' } } });
      const { page } = await h.open();
      await visible(page, '[data-testid="main-layout"]');
      await page.keyboard.press('Control+k');
      await page.keyboard.type('助理');
      const items = page.locator('[cmdk-item]');
      await waitFor(async () => (await items.count()) === 2, { what: 'two agents' });
      assert.deepEqual(await items.allInnerTexts(), ['BOSS', '图片设计师']);
      await page.keyboard.press('Enter');
      const dialog = page.locator('[data-testid="dialog"]');
      await dialog.waitFor({ timeout: 10000 });
      assert.match(await dialog.innerText(), /打开助理失败/);
      await dialog.getByRole('button', { name: '确定' }).click();
      await dialog.waitFor({ state: 'detached' });
    },
  },
  {
    name: 'a popup topic window opens its topic',
    async run(h) {
      h.fake.state.ui = { ...defaultUiData(), topics: [{ id: 't-42', session_id: 's-1', title: '周报' }] };
      const { page } = await h.open({ query: '?topic=t-42&popup=1' });
      await visible(page, '[data-testid="main-layout"]');
      await waitFor(() => h.fake.requests().some((r) => r.method === 'GET' && r.path === '/api/topics/t-42'), { what: 'the topic request' });
      assert.equal(await page.locator('[data-testid="title-bar"]').count(), 0);
    },
  },
  {
    name: 'inside a desktop host the title bar shows, and popups have none',
    async run(h) {
      const desktop = ({ context }) =>
        installHostDouble(context, { commands: { 'plugin:app|version': '2.2.3', 'plugin:window|is_maximized': false } });
      const main = await h.open({ beforeLoad: desktop });
      await visible(main.page, '[data-testid="title-bar"]');
      for (const label of ['最小化', '最大化', '关闭']) await visible(main.page, `[data-testid="title-bar"] button[aria-label="${label}"]`);
      await visible(main.page, 'text=v2.2.3');
      const popup = await h.open({ query: '?topic=x&popup=1', beforeLoad: desktop });
      await visible(popup.page, '[data-testid="main-layout"]');
      assert.equal(await popup.page.locator('[data-testid="title-bar"]').count(), 0);
    },
  },
];
