// AppLink end to end in the real pollux under Xvfb: an app page in an independent app window,
// served by a loopback server on the default http port, asks the main window through the
// app-bridge library; a listener in main answers with complete_app_link_request, in time or
// after the 30-second wait, and the answer comes back to the page.
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import http from 'node:http';
import { after, before, test } from 'node:test';
import { INVOKE_IN_PAGE as invokeInPage, privateHome, startPollux } from '../webhost_e2e/webdriver.mjs';

const binary = process.env.POLLUX_BINARY;

// The app page asks main once on load and posts what it got back to /result.
const appPage = `<!doctype html><title>app</title><script>
window.addEventListener('load', function () {
  var go = new URLSearchParams(location.search).get('go');
  if (go) return void (location.href = go);
  function report(body) {
    fetch('/result' + location.search, { method: 'POST', body: JSON.stringify(body) });
  }
  if (typeof Quillmar === 'undefined') return report({ err: 'no Quillmar' });
  Quillmar.appLinks.list().then(function (v) { report({ ok: v }); },
    function (e) { report({ err: { message: e.message, code: e.code } }); });
});
</script>`;

// A page of another site that the app window is sent to: it tries to act as the app.
const otherPage = `<!doctype html><title>other</title><script>
window.addEventListener('load', function () {
  function report(body) {
    fetch('/result' + location.search, { method: 'POST', body: JSON.stringify(body) });
  }
  var bridge = window.__POLLUX_BRIDGE__;
  if (!bridge) return report({ bridge: 'none' });
  bridge.invoke('request_app_link', { requestId: 'other-1', action: 'list', payload: {} })
    .then(function (v) { report({ ok: v }); }, function (e) { report({ err: e }); });
});
</script>`;

const results = new Map();  // query text → resolve function of a pending result
function resultOf(key) {
  return new Promise((resolve) => results.set(key, resolve));
}

// Port 80 of a loopback address of its own, so that parallel tests never compete for it.
function listenOnPort80(host) {
  const server = http.createServer((req, res) => {
    if (req.method === 'GET' && (req.url.startsWith('/app.html') || req.url.startsWith('/other.html'))) {
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      return res.end(req.url.startsWith('/app.html') ? appPage : otherPage);
    }
    if (req.method === 'POST' && req.url.startsWith('/result')) {
      let body = '';
      req.on('data', (chunk) => { body += chunk; });
      req.on('end', () => {
        results.get(req.url.slice('/result'.length))?.(JSON.parse(body));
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

// The ACL gives AppLink only to remote pages on the scheme's default port.
const appHost = `127.${1 + (process.pid % 250)}.${Math.floor(Math.random() * 250) + 1}.${Math.floor(Math.random() * 250) + 1}`;
const appServer = await listenOnPort80(appHost);
const otherHost = appHost.replace(/\.\d+$/, (last) => `.${(Number(last.slice(1)) % 250) + 2}`);
const otherServer = appServer && (await listenOnPort80(otherHost));
const skip = appServer && otherServer ? false : `port 80 on ${appHost} or ${otherHost} cannot be opened here`;
let driver, home;


before(async () => {
  if (skip) return;
  assert.ok(binary, 'POLLUX_BINARY names the program under test');
  let env;
  ({ home, env } = privateHome('pollux-applink-e2e-'));
  driver = await startPollux(binary, env);
  // Main answers every request with its own event, after the delay the request's app asks for.
  const listening = await driver.executeAsync(`function (done) {
    var b = window.__POLLUX_BRIDGE__;
    window.__appLinkEvents = [];
    var cb = b.transformCallback(function (e) {
      window.__appLinkEvents.push(e.payload);
      var delay = e.payload.app_id.indexOf('late') === 0 ? 31000 : 0;
      setTimeout(function () {
        b.invoke('complete_app_link_request', { requestId: e.payload.request_id, result: { Ok: { seen: e.payload } } })
          .then(function (v) { window.__appLinkCompleted = v; }, function (err) { window.__appLinkCompleted = err; });
      }, delay);
    }, false);
    b.invoke('plugin:event|listen', { event: 'app-link://request', handler: cb })
      .then(function () { done(true); }, function (e) { done({ err: e }); });
  }`);
  assert.equal(listening, true);
});

after(async () => {
  await driver?.stop();
  appServer?.close();
  otherServer?.close();
  if (home) rmSync(home, { recursive: true, force: true });
});

async function openApp(slug, query, key = query) {
  const result = resultOf(key);
  const opened = await driver.executeAsync(invokeInPage, ['open_app_webview', {
    slug, url: `http://${appHost}/app.html${query}`, token: 'e2e-token', apiBase: null,
  }]);
  assert.deepEqual(opened, { ok: null });
  return result;
}

test('an app page asks main and gets its answer', { skip, timeout: 60000 }, async () => {
  const answer = await openApp('notes', '?run=1');
  assert.ok(answer.ok, JSON.stringify(answer));
  const seen = answer.ok.seen;
  assert.match(seen.request_id, /^app-link-[0-9a-f]{16}$/);
  assert.equal(seen.app_id, 'notes');
  assert.equal(seen.action, 'list');
  assert.deepEqual(seen.payload, {});
  // The event keeps its declared order; the answer passes through with its keys sorted.
  assert.deepEqual(await driver.execute('return Object.keys(window.__appLinkEvents[0]);'),
    ['request_id', 'app_id', 'action', 'payload']);
  assert.deepEqual(Object.keys(seen), ['action', 'app_id', 'payload', 'request_id']);
});

test('an answer after the 30-second wait is collected by query', { skip, timeout: 120000 }, async () => {
  const answer = await openApp('late-notes', '?run=2');
  assert.ok(answer.ok, JSON.stringify(answer));
  assert.equal(answer.ok.seen.app_id, 'late-notes');
  assert.equal(await driver.execute('return window.__appLinkCompleted;'), null);
});

test('a topic window cannot complete a request', { skip, timeout: 60000 }, async () => {
  const mainHandle = await driver.request('GET', `${driver.session}/window`);
  const before = await driver.request('GET', `${driver.session}/window/handles`);
  assert.deepEqual(await driver.executeAsync(invokeInPage, ['open_topic_window', { topicId: 'e2e1' }]), { ok: null });
  let topic;
  while (!topic) {
    const handles = await driver.request('GET', `${driver.session}/window/handles`);
    topic = handles.find((h) => !before.includes(h));
    if (!topic) await new Promise((r) => setTimeout(r, 50));
  }
  await driver.request('POST', `${driver.session}/window`, { handle: topic });
  try {
    while (!(await driver.execute('return document.readyState === "complete" && "__POLLUX_BRIDGE__" in window;'))) {
      await new Promise((r) => setTimeout(r, 50));
    }
    assert.equal(await driver.execute('return window.__POLLUX_BRIDGE__.metadata.windowLabel;'), 'topic-e2e1');
    const refused = await driver.executeAsync(invokeInPage, ['complete_app_link_request', {
      requestId: 'app-link-0000000000000001', result: { Ok: 1 },
    }]);
    assert.deepEqual(refused, { err: 'Command complete_app_link_request not allowed by ACL' });
  } finally {
    await driver.request('POST', `${driver.session}/window`, { handle: mainHandle });
  }
});

test('a site the app window is sent to cannot act as the app', { skip, timeout: 60000 }, async () => {
  const other = `http://${otherHost}/other.html?run=4`;
  const answer = await openApp('hop', `?go=${encodeURIComponent(other)}`, '?run=4');
  if (answer.bridge !== 'none') {
    assert.equal(answer.err?.code, 'APP_LINK_FORBIDDEN', JSON.stringify(answer));
    assert.equal(answer.err.message, 'AppLink 请求只能来自独立应用窗口');
  }
  const apps = await driver.execute('return window.__appLinkEvents.map(function (e) { return e.app_id; });');
  assert.ok(!apps.includes('hop'), JSON.stringify(apps));
});
