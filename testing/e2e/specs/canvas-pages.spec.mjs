// The content-creation tab's pages that no screen links to, in Chromium and in both themes: the
// prompt centre over the empty prompt source, and the page for an address the area does not know.
import assert from 'node:assert/strict';
import { lowContrastTexts } from '../contrast.mjs';

/** The page in the given theme, chosen by hand so no brand default overrides it. */
const inTheme = (theme) => async ({ context, page }) => {
  await page.emulateMedia({ colorScheme: theme });
  await context.addInitScript((mode) => {
    localStorage.setItem('agent.theme', mode);
    localStorage.setItem('agent.theme.manual', '1');
  }, theme);
};

/**
 * Moves the area's own in-memory router to `path`, as typing the address would. The router keeps
 * its location in the area's state, so its `navigate` is found from the area's element upwards.
 */
function goToAreaPath(page, path) {
  return page.evaluate((to) => {
    const area = document.querySelector('[data-testid="canvas-area"]');
    const key = Object.keys(area).find((k) => k.startsWith('__reactFiber$'));
    for (let fiber = area[key]; fiber; fiber = fiber.return) {
      for (let hook = fiber.memoizedState; hook && typeof hook === 'object' && 'next' in hook; hook = hook.next) {
        const location = hook.memoizedState;
        if (typeof location?.navigate === 'function' && typeof location?.hook === 'function') return void location.navigate(to);
      }
    }
    throw new Error('no router above the canvas area');
  }, path);
}

// White on the brand's primary ("211 100% 50%", about 4:1) is the brand's own choice for primary
// buttons, so those are left out; every other text must read.
const BRAND_BUTTONS = new Set(['返回首页']);
const unreadable = async (page) => (await lowContrastTexts(page)).filter((t) => !BRAND_BUTTONS.has(t.text));

async function openArea(h, theme) {
  const { page } = await h.open({ beforeLoad: inTheme(theme) });
  await page.locator('[data-testid="main-layout"]').waitFor();
  await page.locator('[data-nav="image"]').click();
  await page.locator('[data-testid="canvas-landing"]').waitFor();
  assert.equal(await page.evaluate(() => !!document.querySelector('[data-testid="canvas-area"]').className.match(/\bdark\b/)), theme === 'dark');
  return page;
}

export const tests = ['light', 'dark'].flatMap((theme) => [
  {
    name: `canvas pages: "/prompts" over the empty source counts 0 and finds nothing, also when searched (${theme})`,
    async run(h) {
      const page = await openArea(h, theme);
      await goToAreaPath(page, '/prompts');
      const centre = page.locator('[data-testid="prompt-centre"]');
      await centre.getByRole('heading', { name: '提示词中心' }).waitFor();
      await centre.getByText('当前共 0 条提示词', { exact: true }).waitFor();
      await centre.getByText('没有找到匹配的提示词', { exact: true }).waitFor();
      assert.deepEqual(await unreadable(page), [], 'texts below WCAG AA contrast');

      await centre.getByPlaceholder('搜索标题、内容或标签').fill('海报');
      await centre.getByText('没有找到匹配的提示词', { exact: true }).waitFor();
      assert.equal(await centre.getByText('获取提示词失败').count(), 0);
      assert.equal(await centre.getByText('当前共 0 条提示词', { exact: true }).count(), 1);
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: `canvas pages: an unknown address shows 页面不存在 and 返回首页 leads to the landing (${theme})`,
    async run(h) {
      const page = await openArea(h, theme);
      await goToAreaPath(page, '/no/such/page');
      const missing = page.locator('[data-testid="canvas-not-found"]');
      await missing.getByRole('heading', { name: '页面不存在' }).waitFor();
      assert.equal(await page.locator('[data-testid="canvas-landing"]').count(), 0);
      assert.deepEqual(await unreadable(page), [], 'texts below WCAG AA contrast');

      await missing.getByRole('button', { name: '返回首页' }).click();
      await page.locator('[data-testid="canvas-landing"]').waitFor();
      assert.equal(await missing.count(), 0);
      assert.deepEqual(await h.endTest(), []);
    },
  },
]);
