// The app tab strip in Chromium: a 5 px press is a click, 6 px starts a drag, Alt+arrows move a
// tab, and the order is kept per user and device.
import assert from 'node:assert/strict';
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { defaultAppsData, scenarioApps } from '@quillmar/fake-device/services/apps.js';
import { waitFor } from '../harness.mjs';

const visible = (locator) => locator.first().waitFor({ state: 'visible', timeout: 10000 });
const ORDER_KEY = 'quillmar:app-tabs:1:local';

const tabIds = (page) => page.locator('[data-testid="app-tabs"] [data-app-tab]').evaluateAll((tabs) => tabs.map((t) => t.dataset.appTab));
const stored = (page) => page.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? 'null'), ORDER_KEY);

async function press(page, id, dx) {
  const box = await page.locator(`[data-app-tab="${id}"]`).boundingBox();
  // whole pixels, so the 5 px and 6 px moves are exactly that after the browser rounds them
  const x = Math.round(box.x + box.width / 2);
  const y = Math.round(box.y + box.height / 2);
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + dx, y, { steps: 3 });
  return { x: x + dx, y };
}

export const tests = [
  {
    name: 'app tabs: a 5 px press selects, a 6 px drag reorders without selecting, Alt+arrows move and save',
    async run(h) {
      h.fake.state.ui = { ...defaultUiData(), installedApps: scenarioApps() };
      h.fake.state.appsArea = defaultAppsData();
      h.fake.state.homeMarket = { apps: [], installs: [] };
      const { page } = await h.open();
      await visible(page.locator('[data-testid="main-layout"]'));
      await page.locator('[data-nav="apps"]').click();
      await page.getByRole('button', { name: '打开测试应用' }).click();
      await visible(page.locator('[data-testid="app-tabs"]'));
      const initial = await tabIds(page);
      assert.deepEqual(initial, ['testapp', 'directapp', 'ops-support-center', 'sample', 'myapp', 'reelbox', 'outside']);
      assert.equal(await page.locator('[data-app-tab="sample"]').getAttribute('title'), '示例应用 · 拖动调整顺序');

      await press(page, 'directapp', 5);
      await page.mouse.up();
      await waitFor(async () => (await page.locator('[data-app-tab="directapp"]').getAttribute('aria-selected')) === 'true', { what: 'click selects' });
      assert.equal(await stored(page), null);

      const target = await page.locator('[data-app-tab="sample"]').boundingBox();
      const start = await press(page, 'testapp', 6);
      await page.mouse.move(target.x + target.width / 2, start.y, { steps: 8 });
      await page.mouse.up();
      await waitFor(async () => (await tabIds(page)).indexOf('testapp') > 0, { what: 'moved tab' });
      const dragged = await tabIds(page);
      assert.deepEqual(await stored(page), dragged);
      assert.equal(await page.locator('[data-app-tab="directapp"]').getAttribute('aria-selected'), 'true', 'the drag did not select');

      await page.locator('[data-app-tab="reelbox"]').focus();
      await page.keyboard.press('Alt+ArrowLeft');
      await waitFor(async () => {
        const ids = await tabIds(page);
        return ids.indexOf('reelbox') === dragged.indexOf('reelbox') - 1;
      }, { what: 'Alt+Left' });
      assert.deepEqual(await stored(page), await tabIds(page));

      await page.reload();
      await visible(page.locator('[data-testid="main-layout"]'));
      await page.locator('[data-nav="apps"]').click();
      await page.getByRole('button', { name: '打开测试应用' }).click();
      await visible(page.locator('[data-testid="app-tabs"]'));
      assert.deepEqual(await tabIds(page), await stored(page));
    },
  },
];
