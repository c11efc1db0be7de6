// The work-plan tab in Chromium: the bind code, the WeCom scan through the app's back end, the
// framed app with its login, a reload without login and the app's own way out.
import assert from 'node:assert/strict';
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { defaultAppsData, scenarioApps } from '@quillmar/fake-device/services/apps.js';
import { waitFor } from '../harness.mjs';

const visible = (page, selector) => page.locator(selector).first().waitFor({ state: 'visible', timeout: 10000 });

function useApps(h, apps = {}) {
  h.fake.state.ui = { ...defaultUiData(), installedApps: scenarioApps() };
  h.fake.state.appsArea = { ...defaultAppsData(), ...apps };
}

async function bindWith(page, text) {
  await page.locator('[data-nav="workplan"]').click();
  await visible(page, '[data-testid="workplan-bind"]');
  await page.getByLabel('绑定码第 1 位').focus();
  await page.evaluate((value) => {
    const data = new DataTransfer();
    data.setData('text', value);
    document.activeElement.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}

const cellValues = (page) => Promise.all(Array.from({ length: 8 }, (_, i) => page.getByLabel(`绑定码第 ${i + 1} 位`).inputValue()));

export const tests = [
  {
    name: 'workplan: a pasted code binds the team, the scan polls to ok and the app opens with its login',
    async run(h) {
      for (const wrapped of [true, false]) {
        useApps(h, { wecomWrapped: wrapped });
        const { page } = await h.open();
        await visible(page, '[data-testid="main-layout"]');
        await bindWith(page, 'ab-12 cd 34x');
        assert.deepEqual(await cellValues(page), ['A', 'B', '1', '2', 'C', 'D', '3', '4']);
        await page.getByRole('button', { name: '绑定团队' }).click();
        await visible(page, '[data-testid="workplan-qr"]');
        await visible(page, 'text=正在等待扫码…');
        await visible(page, '[data-testid="app-frame"]');
        const src = await page.locator('[data-testid="app-frame"]').getAttribute('src');
        assert.match(src, /\/app\/project-plan\/\?token=wp-login-token&enterprise_id=ent-1&_cb=\d+$/);
        const session = h.fake.requests().find((r) => r.path.endsWith('/wecom/login/session'));
        assert.deepEqual(JSON.parse(session.body), { binding_code: 'AB12CD34' });
        assert.equal(await page.evaluate(() => localStorage.getItem('agent.workplan.app')), 'project-plan');
        // after a reload the app opens at once, without the login in its address
        await page.reload();
        await visible(page, '[data-testid="main-layout"]');
        await page.locator('[data-nav="workplan"]').click();
        await visible(page, '[data-testid="app-frame"]');
        assert.doesNotMatch(await page.locator('[data-testid="app-frame"]').getAttribute('src'), /token=/);
        assert.deepEqual(await h.endTest(), []);
      }
    },
  },
  {
    name: 'workplan: an expired scan and a refused code go back to the form with their messages',
    async run(h) {
      useApps(h);
      const { page } = await h.open();
      await visible(page, '[data-testid="main-layout"]');
      await bindWith(page, 'expired1');
      await page.getByRole('button', { name: '绑定团队' }).click();
      await visible(page, 'text=二维码已过期，请重新生成。');
      await bindWith(page, 'badcode1');
      await page.getByRole('button', { name: '绑定团队' }).click();
      await visible(page, 'text=绑定码无效');
    },
  },
  {
    name: 'workplan: the app can leave itself, back to the bind form',
    async run(h) {
      useApps(h);
      const { page } = await h.open({
        beforeLoad: ({ context }) => context.addInitScript(() => {
          try {
            localStorage.setItem('agent.workplan.app', 'project-plan');
          } catch {
            // frames without storage
          }
        }),
      });
      await visible(page, '[data-testid="main-layout"]');
      await page.locator('[data-nav="workplan"]').click();
      await visible(page, '[data-testid="app-frame"]');
      const frame = await waitFor(() => page.frames().find((f) => f.url().includes('/app/project-plan/')), { what: 'work-plan frame' });
      await waitFor(() => frame.evaluate(() => typeof window.hostAction === 'function').catch(() => false), { what: 'probe' });
      await frame.evaluate(() => window.hostAction('exit-workplan'));
      await visible(page, '[data-testid="workplan-bind"]');
      assert.equal(await page.evaluate(() => localStorage.getItem('agent.workplan.app')), null);
    },
  },
];
