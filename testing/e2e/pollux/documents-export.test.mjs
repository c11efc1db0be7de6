// Documents in the real pollux under Xvfb: a document created on the pages tab is saved to the
// fake device by auto-save, and "导出" leaves "<title>.html" with the escaped title in the
// Downloads folder of the test's own home.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, rmSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { startFakeDevice } from '@quillmar/fake-device';
import { documentsData } from '@quillmar/fake-device/services/documents.js';
import { privateHome, startPollux } from '../../../desktop/tests/webhost_e2e/webdriver.mjs';

const binary = process.env.POLLUX_BINARY;
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
let driver, fake, home;

async function until(check, what, timeout = 20000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}: ${await driver.execute('return location.href + " " + document.body.innerText.slice(0, 300);')}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

const inPage = (script, args) => () => driver.execute(script, args);

async function element(css) {
  const found = await until(() => driver.findElement(css).catch(() => null), css);
  return found[ELEMENT];
}

const click = async (css) => driver.request('POST', `${driver.session}/element/${await element(css)}/click`, {});
const type = async (css, text) => driver.request('POST', `${driver.session}/element/${await element(css)}/value`, { text });

/** Clicks the first element matching `css` whose text is `text`. */
async function clickText(css, text) {
  await until(
    inPage(
      'var wanted = arguments[1]; var el = [...document.querySelectorAll(arguments[0])].find(function (e) { return e.innerText.trim() === wanted; }); if (el) el.setAttribute("data-e2e-target", "1"); return !!el;',
      [css, text],
    ),
    `${css} "${text}"`,
  );
  await click('[data-e2e-target="1"]');
  await driver.execute('document.querySelectorAll("[data-e2e-target]").forEach(function (e) { e.removeAttribute("data-e2e-target"); });');
}

async function deviceToken() {
  const reply = await fetch(`${fake.url}/api/auth/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ username: 'admin', password: 'secret' }),
  });
  return (await reply.json()).token;
}

before(async () => {
  assert.ok(binary, 'POLLUX_BINARY names the program under test');
  fake = await startFakeDevice();
  let env;
  ({ home, env } = privateHome('pollux-docs-'));
  mkdirSync(path.join(home, 'Downloads'));
  driver = await startPollux(binary, env);
});

after(async () => {
  await driver?.stop();
  await fake?.close();
  if (home) rmSync(home, { recursive: true, force: true });
});

test('a document typed on the pages tab is auto-saved and exported into Downloads', async () => {
  // the first start settles (and stores its own state) before the session is put in place
  await until(inPage('return !!document.querySelector("[data-slot=sign-in], [data-testid=brand-error]");'), 'the first screen', 60000);
  await driver.execute(
    `localStorage.setItem('oem.manifest::quillmar', JSON.stringify({ code: 'quillmar', name: 'Quillmar AI' }));
     localStorage.setItem('agent.token', arguments[0]);
     localStorage.setItem('device.apiBase', arguments[1]);
     setTimeout(function () { location.reload(); }, 0);`,
    [await deviceToken(), fake.url],
  );
  // the first start of the embedded interface can be slow on a busy machine
  await until(() => driver.execute('return !!document.querySelector("[data-testid=main-layout] [data-testid=sidebar]");').catch(() => false), 'the main layout', 60000);
  await driver.execute('window.dispatchEvent(new Event("cmdk:toggle"));');
  await type('[data-testid="command-palette"] input', '文稿');
  await until(inPage('return document.querySelectorAll("[cmdk-item]").length === 1;'), 'one palette entry');
  await type('[data-testid="command-palette"] input', '\uE007');
  await until(inPage('return !!document.querySelector("[data-testid=documents-screen]");'), 'the documents screen');

  await clickText('[data-testid="documents-screen"] button', '创建新文稿');
  await until(() => documentsData(fake.state).pages.length === 1, 'the created page');
  await element('[data-testid="doc-editor"]');
  await driver.request('POST', `${driver.session}/element/${await element('input[aria-label="标题"]')}/clear`, {});
  await type('input[aria-label="标题"]', '</title><script>x</script>');
  await click('[data-testid="doc-editor"]');
  await type('[data-testid="doc-editor"]', '桌面端正文');
  await until(() => /桌面端正文/.test(documentsData(fake.state).pages[0].content), 'the auto-saved text');
  assert.equal(documentsData(fake.state).pages[0].title, '</title><script>x</script>');

  await click('button[aria-label="更多"]');
  await clickText('[role="menuitem"]', '导出');
  const file = path.join(home, 'Downloads', 'titlescriptxscript.html');
  await until(() => existsSync(file), 'the exported file');
  const text = readFileSync(file, 'utf8');
  assert.match(text, /<title>&lt;\/title&gt;&lt;script&gt;x&lt;\/script&gt;<\/title>/);
  assert.match(text, /<h1>&lt;\/title&gt;&lt;script&gt;x&lt;\/script&gt;<\/h1>/);
  assert.match(text, /<p>桌面端正文<\/p>/);
});
