// The run command's demo stack: pollux-demo under Xvfb, driven through WebKitWebDriver, loads its
// brand from the demo services, signs in with the printed demo account and reaches the main layout
// of the demo device. A screenshot is left for a person to look at.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { startDemoStack } from '../../../scripts/demo/stack.mjs';
import { startStage, untilInPage } from '../../../desktop/tests/webhost_e2e/stage.mjs';

const binary = process.env.POLLUX_DEMO_BINARY;
const port = Number(process.env.DEMO_PORT);
const screenshotDir = process.env.SCREENSHOT_DIR || tmpdir();
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
let stage, driver, stack;
const until = (script, what) => untilInPage(driver, script, what, { timeout: 30000 });

async function type(css, text) {
  const element = (await driver.findElement(css))[ELEMENT];
  await driver.request('POST', `${driver.session}/element/${element}/value`, { text });
}

async function click(css) {
  const element = (await driver.findElement(css))[ELEMENT];
  await driver.request('POST', `${driver.session}/element/${element}/click`, {});
}

before(async () => {
  assert.ok(binary, 'POLLUX_DEMO_BINARY names the program under test');
  stage = await startStage(binary, 'pollux-demo-', async ({ home, env }) => {
    const demo = await startDemoStack({ port, profile: path.join(home, 'profile'), env });
    return { device: demo, env: demo.env, close: () => demo.fake.close() };
  });
  ({ driver, device: stack } = stage);
});

after(() => stage?.stop());

test('the demo account signs in and the main layout shows the demo device', async () => {
  const signIn = await until(
    'var s = document.querySelector("[data-slot=sign-in]"); return s ? s.innerText : document.body.innerText.indexOf("OEM") >= 0 ? document.body.innerText : "";',
    'the sign-in screen',
  );
  assert.doesNotMatch(signIn, /OEM 配置/);
  await type('[data-slot=sign-in] input[placeholder="输入手机号"]', stack.account.phone);
  await type('[data-slot=sign-in] input[placeholder="输入密码"]', stack.account.password);
  await click('[data-slot=sign-in] button[type=submit]');
  await until('return !!document.querySelector("[data-testid=main-layout] [data-testid=sidebar]");', 'the main layout');
  const targets = stack.fake.requests().map((r) => `${r.method} ${r.path}`);
  for (const step of ['GET /api/v1/oem/manifest', 'POST /api/v1/auth/login/password', 'GET /api/v1/device/my', 'POST /api/auth/login']) {
    assert.ok(targets.includes(step), `${step} reached the demo services`);
  }
  const file = path.join(screenshotDir, 'pollux-demo-main-layout.png');
  execFileSync('import', ['-display', process.env.DISPLAY, '-window', 'root', file], { timeout: 20000 });
  console.log(`# screenshot: ${file}`);
});

// The demo address is built into pollux-demo only; pollux keeps the configured hosts.
test('only the demo program embeds the demo address', () => {
  const mentions = (dir) =>
    readdirSync(dir, { recursive: true })
      .filter((name) => name.endsWith('.js'))
      .some((name) => readFileSync(path.join(dir, name), 'utf8').includes(`127.0.0.1:${port}`));
  assert.equal(mentions(process.env.DEMO_DIST_DIR), true);
  assert.equal(mentions(process.env.POLLUX_DIST_DIR), false);
});
