// The apps area in the real pollux under Xvfb: an app in an independent app window asks for its
// links and the interface's own AppLink host answers; the apps tab frames the sample mini-app from
// the embedded assets and its first bridge call is answered.
import assert from 'node:assert/strict';
import http from 'node:http';
import { after, before, test } from 'node:test';
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { defaultAppsData, scenarioApps } from '@quillmar/fake-device/services/apps.js';
import { signIn, startStage, untilInPage } from '../../../desktop/tests/webhost_e2e/stage.mjs';
import { INVOKE_IN_PAGE as invokeInPage } from '../../../desktop/tests/webhost_e2e/webdriver.mjs';

const binary = process.env.POLLUX_BINARY;

// The app page asks for its links once loaded and posts what it got to /result.
const appPage = `<!doctype html><title>app</title><script>
window.addEventListener('load', function () {
  function report(body) { fetch('/result', { method: 'POST', body: JSON.stringify(body) }); }
  if (typeof Quillmar === 'undefined') return report({ err: 'no Quillmar' });
  Quillmar.appLinks.list().then(function (v) { report({ ok: v }); },
    function (e) { report({ err: { message: e.message, code: e.code } }); });
});
</script>`;

let reportResult;
const result = new Promise((resolve) => (reportResult = resolve));

// Port 80 of a loopback address of its own: the host gives app links only to default-port pages.
function listenOnPort80(host) {
  const server = http.createServer((req, res) => {
    if (req.method === 'GET' && req.url.startsWith('/app.html')) {
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      return res.end(appPage);
    }
    if (req.method === 'POST' && req.url === '/result') {
      let body = '';
      req.on('data', (chunk) => (body += chunk));
      req.on('end', () => {
        reportResult(JSON.parse(body));
        res.end();
      });
      return;
    }
    res.writeHead(404).end();
  });
  return new Promise((resolve) => {
    server.once('error', () => resolve(null));
    server.listen(80, host, () => resolve(server));
  });
}

const appHost = `127.${1 + (process.pid % 250)}.${Math.floor(Math.random() * 250) + 1}.${Math.floor(Math.random() * 250) + 3}`;
const appServer = await listenOnPort80(appHost);
const skipLinks = appServer ? false : `port 80 on ${appHost} cannot be opened here`;
let stage, driver, fake;
const until = (script, what) => untilInPage(driver, script, what);

const LINK = {
  link_id: 'l7',
  status: 'active',
  template: 'relay',
  resource_type: 'channel',
  resource: { id: 'r1' },
  participants: ['notes', 'testapp'],
  grants: [{ source: 'notes', target: 'testapp', message_type: 'note' }],
};

before(async () => {
  assert.ok(binary, 'POLLUX_BINARY names the program under test');
  stage = await startStage(binary, 'pollux-apps-');
  ({ driver, device: fake } = stage);
  fake.state.ui = { ...defaultUiData(), installedApps: scenarioApps() };
  fake.state.appsArea = {
    ...defaultAppsData(),
    links: [LINK],
    connections: [{ id: 'c5', platform: 'test', name: '框架里的账号', app_id: 'sample', status: 'active' }],
  };
  fake.state.homeMarket = { apps: [], installs: [] };
  await signIn(driver, fake);
});

after(async () => {
  await stage?.stop();
  appServer?.close();
});

test('an app window asks for its links and the interface answers from the device', { skip: skipLinks, timeout: 90000 }, async () => {
  // the host starts listening once the signed-in main layout is up
  const opened = await driver.executeAsync(invokeInPage, ['open_app_webview', { slug: 'notes', url: `http://${appHost}/app.html`, token: 'e2e-token', apiBase: null }]);
  assert.deepEqual(opened, { ok: null });
  const answer = await result;
  assert.ok(answer.ok, JSON.stringify(answer));
  assert.deepEqual(answer.ok.map((link) => link.link_id), ['l7']);
  assert.ok(fake.requests().some((r) => r.method === 'GET' && r.path === '/api/apps/message-links'));
});

test('the apps tab frames the sample mini-app and answers its accounts call', { timeout: 90000 }, async () => {
  await driver.execute('document.querySelector("[data-nav=apps]").click();');
  await until('return !!document.querySelector("[aria-label=\\"打开示例应用\\"]");', 'the sample tile');
  await driver.execute('document.querySelector("[aria-label=\\"打开示例应用\\"]").click();');
  await until('return !!document.querySelector("[data-testid=app-frame]");', 'the app frame');
  assert.equal(await driver.execute('return document.querySelector("[data-testid=app-frame]").getAttribute("src");'), '/apps/sample/index.html');
  const asked = () =>
    fake.requests().some((r) => r.method === 'GET' && r.path === '/api/connections' && r.query.includes('app_id=sample'));
  for (let i = 0; i < 200 && !asked(); i++) await new Promise((r) => setTimeout(r, 100));
  assert.ok(asked(), 'the mini-app asked for its accounts through the page');
  const frame = await driver.execute('return document.querySelector("[data-testid=app-frame]");');
  await driver.request('POST', `${driver.session}/frame`, { id: frame });
  try {
    await until('return document.body && document.body.innerText.indexOf("框架里的账号") >= 0;', 'the account in the frame');
  } finally {
    await driver.request('POST', `${driver.session}/frame/parent`, {});
  }
});
