// What a new user sees: sign-in, device selection, the main layout and device management in both themes, every text
// readable (WCAG AA) and every picture the screens ask for present.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { lowContrastTexts } from '../contrast.mjs';
import { waitFor } from '../harness.mjs';
import { cloudAccount, signInWithPassword } from './accounts.spec.mjs';

const SHOTS_DIR = fileURLToPath(new URL('../screenshots/', import.meta.url));

/** The page in the given theme, chosen by hand so no brand default overrides it. */
function inTheme(theme, missing) {
  return async ({ context, page }) => {
    await page.emulateMedia({ colorScheme: theme });
    await context.addInitScript((mode) => {
      localStorage.setItem('agent.theme', mode);
      localStorage.setItem('agent.theme.manual', '1');
      // a still background, so the screenshot shows what every frame shows
      sessionStorage.setItem('login-background-static', '1');
    }, theme);
    // the app's server answers a path it does not hold with the entry page
    page.on('response', (response) => {
      if (!['image', 'media'].includes(response.request().resourceType())) return;
      if (/text\/html/.test(response.headers()['content-type'] ?? '')) missing.push(new URL(response.url()).pathname);
    });
  };
}

const SCREENS = [
  {
    name: 'sign-in',
    open: (h, beforeLoad) => h.open({ session: false, beforeLoad }),
    async reach(page) {
      await page.locator('[data-slot="sign-in"]').waitFor();
    },
  },
  {
    name: 'device-selection',
    async open(h, beforeLoad) {
      cloudAccount(h, [
        { device_id: 'dev_a', name: '客厅', address: h.fake.url, tunnel: false, online: true },
        { device_id: 'dev_b', name: '书房', address: 'http://127.0.0.1:9', tunnel: true, online: false },
      ]);
      return h.open({ session: false, beforeLoad });
    },
    async reach(page) {
      await signInWithPassword(page);
      await page.locator('[data-slot="device-selection"]').waitFor();
      await page.getByText('书房').waitFor();
    },
  },
  {
    name: 'main-layout',
    signedIn: true,
    open: (h, beforeLoad) => h.open({ beforeLoad }),
    async reach(page) {
      await page.locator('[data-testid="main-layout"]').waitFor();
      await page.locator('[data-testid="sidebar"]').waitFor();
    },
  },
  {
    name: 'device-manager',
    open(h, beforeLoad) {
      const devices = [
        { device_id: 'dev_a', name: '客厅', address: h.fake.url, tunnel: true, online: true },
        { device_id: 'dev_b', name: '书房', address: '', tunnel: false, online: false },
      ];
      h.fake.script({ method: 'GET', path: '/api/devices', times: 5, reply: { json: { devices } } });
      return h.open({ beforeLoad });
    },
    async reach(page) {
      await page.locator('[data-testid="user-card"]').click();
      await page.getByText('设备管理', { exact: true }).click();
      await page.getByRole('dialog').waitFor();
      await page.getByRole('dialog').getByText('书房').waitFor();
    },
  },
];

export const tests = ['light', 'dark'].flatMap((theme) =>
  SCREENS.map((screen) => ({
    name: `looks: ${screen.name} in the ${theme} theme is readable and has all its pictures`,
    async run(h) {
      const missing = [];
      const { page } = await screen.open(h, inTheme(theme, missing));
      await screen.reach(page);
      await page.evaluate(() => document.fonts.ready);
      await page.waitForLoadState('networkidle');
      assert.equal(await page.evaluate(() => document.documentElement.classList.contains('dark')), theme === 'dark');
      mkdirSync(SHOTS_DIR, { recursive: true });
      await page.screenshot({ path: `${SHOTS_DIR}${screen.name}-${theme}.png` });
      assert.deepEqual(await lowContrastTexts(page), [], 'texts below WCAG AA contrast');
      assert.deepEqual(missing, [], 'pictures missing from the build');
      if (!screen.signedIn) return;
      // what the start recorded reaches the device when the page goes away
      await page.evaluate(() => window.dispatchEvent(new Event('pagehide')));
      await waitFor(() => h.usageEvents().some((event) => event.name === 'perf.startup'), { what: 'the start-up events' });
      assert.deepEqual(h.usageEvents().filter((event) => event.name === 'error.resource'), []);
    },
  })),
);
