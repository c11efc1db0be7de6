// A starter project in the real program under Xvfb: pollux-demo reaches the Home market of the demo
// services; in the developer centre's new-project wizard a Go app's "生成基础项目包" and "仅 app.json"
// are saved through the host into the Downloads folder of the test's own home.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { unzipSync, strFromU8 } from 'fflate';
import { startDemoStack } from '../../../scripts/demo/stack.mjs';
import { startStage, until, untilInPage } from '../../../desktop/tests/webhost_e2e/stage.mjs';

const binary = process.env.POLLUX_DEMO_BINARY;
const port = Number(process.env.DEMO_PORT);
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
let stage, driver, stack, downloads;
const inPage = (script, what, args) => untilInPage(driver, script, what, { args, timeout: 30000 });

async function elementOf(css) {
  const found = await until(() => driver.findElement(css).catch(() => null), css);
  return found[ELEMENT];
}

const click = async (css) => driver.request('POST', `${driver.session}/element/${await elementOf(css)}/click`, {});
const type = async (css, text) => driver.request('POST', `${driver.session}/element/${await elementOf(css)}/value`, { text });

/** Clicks the first element matching `css` whose first line of text is `text`. */
async function clickText(css, text) {
  await inPage(
    'var wanted = arguments[1]; var el = [...document.querySelectorAll(arguments[0])].find(function (e) { return e.innerText.trim().split("\\n")[0].trim() === wanted; });' +
      ' if (el) el.setAttribute("data-e2e-target", "1"); return !!el;',
    `${css} "${text}"`,
    [css, text],
  );
  await click('[data-e2e-target="1"]');
  await driver.execute('document.querySelectorAll("[data-e2e-target]").forEach(function (e) { e.removeAttribute("data-e2e-target"); });');
}

/** Waits for a non-empty file; a time-out tells what the page shows. */
async function saved(file) {
  try {
    await until(() => existsSync(file) && readFileSync(file).length > 0, file, 30000);
  } catch (error) {
    throw new Error(`${error.message}; the page shows: ${await driver.execute('return document.body.innerText.slice(0, 400);', [])}`);
  }
  return readFileSync(file);
}

before(async () => {
  assert.ok(binary, 'POLLUX_DEMO_BINARY names the program under test');
  stage = await startStage(binary, 'pollux-starter-', async ({ home, env }) => {
    downloads = path.join(home, 'Downloads');
    mkdirSync(downloads);
    const demo = await startDemoStack({ port, profile: path.join(home, 'profile'), env });
    return { device: demo, env: demo.env, close: () => demo.fake.close() };
  });
  ({ driver, device: stack } = stage);
});

after(() => stage?.stop());

test('a Go starter project and its app.json are saved into Downloads', async () => {
  await inPage('return !!document.querySelector("[data-slot=sign-in]");', 'the sign-in screen');
  await type('[data-slot=sign-in] input[placeholder="输入手机号"]', stack.account.phone);
  await type('[data-slot=sign-in] input[placeholder="输入密码"]', stack.account.password);
  await click('[data-slot=sign-in] button[type=submit]');
  await inPage('return !!document.querySelector("[data-testid=main-layout] [data-testid=sidebar]");', 'the main layout');

  // under load a click right after sign-in can be lost while the layout settles: click until the page shows
  await until(async () => {
    await click('[data-nav="community"]');
    return driver.execute('return !!document.querySelector("[data-testid=community]");');
  }, 'the community page', 30000);
  await click('[data-community-view="developer"]');
  await clickText('[role="tab"]', '我的项目');
  await clickText('button', '新建项目');
  await clickText('[data-testid="project-wizard"] button', '应用');
  await type('[data-testid="wizard-fields"] input', 'my-app');
  // leaving the identifier checks it and may add a line above the buttons: done before any click on them
  await type('[data-testid="wizard-fields"] label:nth-of-type(2) input', '起步应用');
  // a controlled select takes a value only through the native setter and a change event
  await driver.execute(
    `var select = [...document.querySelectorAll('[data-testid="wizard-fields"] select')].find(function (s) { return [...s.options].some(function (o) { return o.value === 'go'; }); });
     Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(select, 'go');
     select.dispatchEvent(new Event('change', { bubbles: true }));`,
  );
  await inPage('return (document.querySelector("[data-testid=app-json-preview]") || {}).innerText.indexOf("./server") >= 0;', 'the Go start command');

  await clickText('button', '生成基础项目包');
  const zip = path.join(downloads, 'my-app-go-scaffold.zip');
  const entries = unzipSync(new Uint8Array(await saved(zip)));
  assert.ok(entries['my-app/backend/main.go'], 'the Go server is in the package');
  assert.equal(JSON.parse(strFromU8(entries['my-app/app.json'])).slug, 'my-app');
  await inPage('return document.body.innerText.indexOf("已保存到:") >= 0;', 'the saved notice');

  await clickText('button', '仅 app.json');
  const manifest = path.join(downloads, 'app.json');
  const written = JSON.parse((await saved(manifest)).toString('utf8'));
  assert.deepEqual([written.slug, written.runtime, written.run], ['my-app', 'go', './server']);
});
