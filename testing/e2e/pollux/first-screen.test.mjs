// The real pollux under Xvfb, driven through WebKitWebDriver: the embedded interface reaches the
// same first screens as in Chromium (brand, then the main layout of a stored session) and shows
// the title bar of the undecorated window. A screenshot is left for a person to look at.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { signIn, startStage, storeAndReload, untilInPage } from '../../../desktop/tests/webhost_e2e/stage.mjs';

const binary = process.env.POLLUX_BINARY;
const screenshotDir = process.env.SCREENSHOT_DIR || tmpdir();
let stage, driver, fake;
const until = (script, what) => untilInPage(driver, script, what);

before(async () => {
  assert.ok(binary, 'POLLUX_BINARY names the program under test');
  stage = await startStage(binary, 'pollux-ui-');
  ({ driver, device: fake } = stage);
});

after(() => stage?.stop());

test('the entry page starts the shell with the title bar', async () => {
  await until('return !!document.querySelector("[data-testid=title-bar]");', 'the title bar');
  const labels = await driver.execute(
    'return [...document.querySelectorAll("[data-testid=title-bar] button")].map(function (b) { return b.getAttribute("aria-label"); });',
  );
  assert.deepEqual(labels, ['最小化', '最大化', '关闭']);
});

test('with a cached brand and no session the sign-in screen shows', async () => {
  await storeAndReload(driver);
  await until('return !!document.querySelector("[data-slot=sign-in]");', 'the sign-in screen');
  assert.match(await driver.execute('return document.querySelector("[data-slot=sign-in]").innerText;'), /欢迎回到 Quillmar/);
});

test('with a cached brand and a stored session the main layout shows', async () => {
  await signIn(driver, fake);
  assert.equal(await driver.execute('return document.querySelector("[data-oem]").getAttribute("data-oem");'), 'quillmar');
  assert.ok(await driver.execute('return !!document.querySelector("[data-testid=title-bar]");'));
  // the sidebar's chip carries the version the host reports
  await until('return document.querySelector("[data-testid=sidebar]").innerText.indexOf("v2.2.3") >= 0;', 'the version');
  // the live channel reaches the fake device from the app origin
  for (let i = 0; i < 100 && fake.live.openCount() === 0; i++) await new Promise((r) => setTimeout(r, 100));
  assert.equal(fake.live.openCount(), 1);
  assert.equal(fake.live.connections[0].origin, 'pollux://localhost');
  await until('return document.querySelector("[data-testid=live-dot]").getAttribute("data-connected") === "true";', 'the live dot');
  // the whole Xvfb screen, taken by ImageMagick
  const file = path.join(screenshotDir, 'pollux-first-screen.png');
  execFileSync('import', ['-display', process.env.DISPLAY, '-window', 'root', file], { timeout: 20000 });
  console.log(`# screenshot: ${file}`);
});
