// The market's app section and the update offer in Chromium against the fake Home market.
import assert from 'node:assert/strict';
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { defaultAppsData, scenarioApps } from '@quillmar/fake-device/services/apps.js';
import { waitFor } from '../harness.mjs';
import { openCommunity, visible } from '../marketKit.mjs';

function useApps(h, apps = {}) {
  h.fake.state.ui = { ...defaultUiData(), installedApps: scenarioApps().filter((a) => a.id === 'testapp' || a.id === 'directapp') };
  h.fake.state.appsArea = { ...defaultAppsData(), ...apps };
}

const marketLists = (h) => h.fake.requests().filter((r) => r.path === '/api/v1/market/list');
const card = (page, name) => page.locator('[data-testid="market-app"]', { hasText: name });

async function openMarket(page) {
  await openCommunity(page, 'app');
  await visible(page.locator('[data-testid="app-market"]'));
}

export const tests = [
  {
    name: 'market: the app section pages the market, fetches every page for a filter and shows apps that left it',
    async run(h) {
      useApps(h);
      const { page } = await h.open();
      await openMarket(page);
      await visible(card(page, '测试应用'));
      await visible(page.getByText(/第 1 \/ \d+ 页/));
      assert.equal(await card(page, '直连应用').count(), 0, 'offline rows stay out of "全部"');
      h.fake.clearRequests();
      await page.getByRole('button', { name: '已安装' }).click();
      await visible(card(page, '直连应用'));
      await visible(card(page, '直连应用').getByText('已下架'));
      await visible(card(page, '直连应用').getByText('该应用已下架，当前仍可使用。'));
      const pages = marketLists(h).map((r) => new URLSearchParams(r.query).get('page'));
      assert.deepEqual(pages.sort(), ['1', '2']);
      assert.ok(marketLists(h).every((r) => new URLSearchParams(r.query).get('size') === '100'));
      await visible(card(page, '测试应用').getByRole('button', { name: '更新' }));
      // usage batches go out every few seconds
      await waitFor(() => h.usageEvents().some((e) => e.name === 'app.market_open'), { what: 'market_open', timeout: 20000 });
      assert.equal(h.usageEvents().filter((e) => e.name === 'app.market_open').length, 1);
    },
  },
  {
    name: 'market: install sends the install request, uninstall asks and a first 409 clears the pending mark',
    async run(h) {
      useApps(h, { uninstallConflict: 1 });
      const { page } = await h.open();
      await openMarket(page);
      await page.locator('input[placeholder="搜索应用"]').fill('应用 1');
      await card(page, '应用 1').first().getByRole('button', { name: '安装' }).click();
      await waitFor(() => h.fake.state.appsArea.installs.length === 1, { what: 'install request' });
      const spec = h.fake.state.appsArea.installs[0];
      assert.equal(spec.app_id, 'app-001');
      assert.equal(spec.manifest.entry_url, '/app/app-001/');
      assert.deepEqual(spec.packages, [{ arch: 'any', package_url: 'https://pkg.test/app-001.tgz', sha256: 'bb', sig: '' }]);
      await waitFor(() => h.fake.state.homeMarket.installs.includes('app/app-001'), { what: 'install count' });
      

      const row = card(page, '应用 1').first();
      await visible(row.getByRole('button', { name: '卸载' }));
      await row.getByRole('button', { name: '卸载' }).click();
      await visible(page.getByText('卸载后，应用及其全部数据将被永久删除，包括数据库、配置和本地文件。此操作不可撤销。'));
      await page.getByRole('button', { name: '永久卸载' }).click();
      await visible(page.getByText('卸载失败'));
      await visible(page.getByText('应用正在运行'));
      const deletes = h.fake.requests().filter((r) => r.method === 'DELETE' && r.path === '/api/apps/installed/app-001');
      assert.deepEqual(JSON.parse(deletes[0].body), { confirm_permanent_delete: true });
      const marks = await page.evaluate(() => localStorage.getItem('apps.pendingPermanentUninstall.v1'));
      assert.deepEqual(JSON.parse(marks), {});
      await waitFor(() => h.usageEvents().some((e) => e.name === 'app.install' && e.props.app_id === 'app-001' && e.props.source === 'market'), {
        what: 'app.install',
        timeout: 20000,
      });
    },
  },
  {
    name: 'market: opening an app with a newer market version offers the update and installs it',
    async run(h) {
      useApps(h);
      const { page } = await h.open();
      await visible(page.locator('[data-testid="main-layout"]'));
      await page.locator('[data-nav="apps"]').click();
      await page.getByRole('button', { name: '打开测试应用' }).click();
      await visible(page.getByText('发现新版本'));
      await visible(page.getByText('「测试应用」有新版本 v1.1.0，当前是 v1.0.0。更新时应用会短暂重新打开，现在更新吗？'));
      const before = await page.locator('[data-testid="app-frame"]').getAttribute('src');
      await page.getByRole('button', { name: '立即更新' }).click();
      await visible(page.getByText('「测试应用」已更新到 v1.1.0。'));
      assert.equal(h.fake.state.appsArea.installs[0].version, '1.1.0');
      await waitFor(async () => (await page.locator('[data-testid="app-frame"]').getAttribute('src')) !== before, { what: 'fresh frame' });
    },
  },
  {
    name: 'market: a retried permanent uninstall that fails again keeps its mark and its retry label',
    async run(h) {
      useApps(h, { uninstallConflict: 1 });
      const scope = JSON.stringify([h.fake.url, '1']);
      const { page } = await h.open({
        beforeLoad: ({ context }) =>
          context.addInitScript((marks) => {
            try {
              localStorage.setItem('apps.pendingPermanentUninstall.v1', marks);
            } catch {
              // frames without storage
            }
          }, JSON.stringify({ [scope]: ['testapp'] })),
      });
      await openMarket(page);
      const row = card(page, '测试应用');
      await row.getByRole('button', { name: '重试永久卸载' }).click();
      await page.getByRole('button', { name: '永久卸载' }).click();
      await visible(page.getByText('卸载失败'));
      await page.getByRole('button', { name: '确定' }).click();
      await visible(row.getByRole('button', { name: '重试永久卸载' }));
      const marks = JSON.parse(await page.evaluate(() => localStorage.getItem('apps.pendingPermanentUninstall.v1')));
      assert.deepEqual(marks, { [scope]: ['testapp'] });
    },
  },
];
