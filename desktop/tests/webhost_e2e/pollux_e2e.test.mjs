// End to end in the real pollux under Xvfb, driven through WebKitWebDriver: commands from the
// main window's own page, refusals by the command authority, a remote iframe inside `main`
// that reaches nothing, and a host event reaching a page listener.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { INVOKE_IN_PAGE as invokeInPage, privateHome, startPollux } from './webdriver.mjs';

const binary = process.env.POLLUX_BINARY;
let driver, frameServer, home;

function serveFrame() {
  return new Promise((resolve) => {
    const server = http.createServer((req, res) => {
      res.writeHead(200, { 'Content-Type': 'text/html' });
      res.end('<!doctype html><title>remote</title><p>remote frame</p>');
    });
    server.listen(0, '127.0.0.1', () => resolve(server));
  });
}

before(async () => {
  assert.ok(binary, 'POLLUX_BINARY names the program under test');
  frameServer = await serveFrame();
  let env;
  ({ home, env } = privateHome('pollux-e2e-'));
  driver = await startPollux(binary, env);
});

after(async () => {
  await driver?.stop();
  frameServer?.close();
  if (home) rmSync(home, { recursive: true, force: true });
});

test('main shows the entry page of the app origin', async () => {
  assert.equal(await driver.execute('return location.href;'), 'pollux://localhost/index.html');
  assert.equal(await driver.execute('return window.__POLLUX_BRIDGE__.metadata.windowLabel;'), 'main');
});

test('unknown routes serve the entry page', async () => {
  const [route, entry] = await driver.executeAsync(`function (done) {
    Promise.all(['/some/route', '/index.html'].map(function (p) {
      return fetch(p).then(function (res) {
        return res.text().then(function (text) { return { status: res.status, type: res.headers.get('Content-Type'), text: text }; });
      });
    })).then(done, function (e) { done([{ err: String(e) }]); });
  }`);
  assert.equal(route.status, 200);
  assert.equal(route.type, 'text/html');
  assert.equal(route.text, entry.text);
  assert.match(route.text, /<title>Pilot Deck<\/title>/);
});

test('the served policy binds the page: script-src of self and the script hashes', async () => {
  // The header is not readable by page script, so it is read from the violation it reports.
  const policies = await driver.executeAsync(`function (done) {
    var seen = [];
    function finish() { done({ ran: !!window.__inlineRan, policies: seen }); }
    document.addEventListener('securitypolicyviolation', function (e) {
      seen.push(e.originalPolicy);
      if (e.originalPolicy.indexOf('script-src') >= 0) finish();
    });
    var s = document.createElement('script');
    s.textContent = 'window.__inlineRan = true;';
    document.body.appendChild(s);
    setTimeout(finish, 2000);  // no report at all: finish with what was seen
  }`);
  assert.equal(policies.ran, false);
  const served = policies.policies.find((p) => p.includes('script-src'));
  assert.ok(served, JSON.stringify(policies.policies));
  assert.match(served, /^default-src 'self'; /);
  assert.match(served, /script-src 'self'( 'sha256-[A-Za-z0-9+/]{43}=')+$/);
});

test('app_info answers its fixed texts in declared order', async () => {
  const r = await driver.executeAsync(invokeInPage, ['app_info', {}]);
  assert.equal(JSON.stringify(r), '{"ok":{"name":"Pilot Deck","version":"0.1.1"}}');
});

test('plugin:app|version answers the configured version', async () => {
  assert.deepEqual(await driver.executeAsync(invokeInPage, ['plugin:app|version', {}]), { ok: '2.2.3' });
});

test('request_app_link from main is refused by the command authority', async () => {
  const r = await driver.executeAsync(invokeInPage, ['request_app_link', { requestId: 'r1', action: 'list', payload: null }]);
  assert.deepEqual(r, { err: 'Command request_app_link not allowed by ACL' });
});

test('a command name with a NUL is refused whole, never cut at the NUL', async () => {
  const r = await driver.executeAsync(invokeInPage, ['app_info\u0000x', {}]);
  assert.deepEqual(r, { err: 'Command app_info\u0000x not allowed by ACL' });
});

test('a host event reaches a page listener', async () => {
  const r = await driver.executeAsync(`function (done) {
    var b = window.__POLLUX_BRIDGE__;
    var cb = b.transformCallback(function (e) { done(e); }, true);
    b.invoke('plugin:event|listen', { event: 'e2e://ping', handler: cb }).then(function () {
      return b.invoke('plugin:event|emit', { event: 'e2e://ping', payload: { n: 1 } });
    }).catch(function (e) { done({ err: e }); });
  }`);
  assert.equal(r.event, 'e2e://ping');
  assert.deepEqual(r.payload, { n: 1 });
});

test('byte members reach commands as bytes and plug-ins as arrays, with the argument rules kept', async () => {
  const root = path.join(home, 'bytes-root');
  mkdirSync(root);
  const r = await driver.executeAsync(`function (done, root) {
    var b = window.__POLLUX_BRIDGE__;
    function settle(p) { return p.then(function (v) { return { ok: v }; }, function (e) { return { err: e }; }); }
    var big = new Uint8Array(3 * 1024 * 1024 + 5);
    for (var i = 0; i < big.length; i++) big[i] = (i * 7) & 255;
    var out = {};
    settle(b.invoke('local_write', { root: root, path: 'big.bin', data: big })).then(function (w) {
      out.write = w;
      return settle(b.invoke('local_read', { root: root, path: 'big.bin' }));
    }).then(function (r) {
      var back = new Uint8Array(r.ok);
      out.same = back.length === big.length && back.every(function (v, i) { return v === big[i]; });
      return settle(b.invoke('local_write', { root: root, path: 'nums.bin', data: [1, 2, 255] }));
    }).then(function (w) {
      out.numbers = w;
      return settle(b.invoke('local_read', { root: root, path: new Uint8Array([104, 105]) }));
    }).then(function (t) {
      out.bytesAsText = t;
      var cb = b.transformCallback(function (e) { out.event = e.payload; done(out); }, true);
      return b.invoke('plugin:event|listen', { event: 'e2e://bytes', handler: cb }).then(function () {
        return b.invoke('plugin:event|emit', { event: 'e2e://bytes', payload: { data: new Uint8Array([9, 8]) } });
      });
    }).catch(function (e) { done({ err: String(e) }); });
  }`, [root]);
  assert.deepEqual(r.write, { ok: null });
  assert.equal(r.same, true);
  assert.deepEqual(r.numbers, { ok: null });
  assert.deepEqual(readFileSync(path.join(root, 'nums.bin')), Buffer.from([1, 2, 255]));
  assert.match(r.bytesAsText.err, /^invalid argument `path` for command `local_read`: expected a string$/);
  assert.deepEqual(r.event, { data: [9, 8] });
});

test('app_info answers while two large local_scan calls run', async () => {
  const root = path.join(home, 'scan-root');
  for (let d = 0; d < 100; d++) {
    mkdirSync(path.join(root, `d${d}`), { recursive: true });
    for (let f = 0; f < 300; f++) writeFileSync(path.join(root, `d${d}`, `f${f}`), '');
  }
  const r = await driver.executeAsync(`function (done, root) {
    var b = window.__POLLUX_BRIDGE__;
    var settled = [], latencies = [];
    function note(name) { return function () { settled.push(name); }; }
    var scans = [b.invoke('local_scan', { root: root }).then(note('scan'), note('scan failed')),
                 b.invoke('local_scan', { root: root }).then(note('scan'), note('scan failed'))];
    function info(n) {
      var start = performance.now();
      return b.invoke('app_info', {}).then(function () {
        latencies.push(performance.now() - start);
        settled.push('app_info');
        return n > 1 ? info(n - 1) : null;
      });
    }
    Promise.all(scans.concat([info(3)])).then(function () { done({ settled: settled, latencies: latencies }); });
  }`, [root]);
  // Each app_info call was sent after both scans and still came back before either.
  assert.deepEqual(r.settled, ['app_info', 'app_info', 'app_info', 'scan', 'scan'], JSON.stringify(r));
  console.log(`app_info during two 30,100-entry scans: ${r.latencies.map((ms) => ms.toFixed(1)).join(', ')} ms`);
});

test('a remote iframe inside main cannot reach any command', async () => {
  const src = `http://127.0.0.1:${frameServer.address().port}/frame.html`;
  await driver.executeAsync(`function (done, src) {
    var f = document.createElement('iframe');
    f.id = 'remote-probe';
    f.onload = function () { done(true); };
    f.src = src;
    document.body.appendChild(f);
  }`, [src]);
  const frame = await driver.findElement('#remote-probe');
  await driver.switchToFrame(frame);
  try {
    assert.equal(await driver.execute('return location.origin;'), `http://127.0.0.1:${frameServer.address().port}`);
    const seen = await driver.execute(`
      var seen = {};
      seen.bridge = typeof window.__POLLUX_BRIDGE__;
      seen.webkit = typeof window.webkit;
      try { seen.top_bridge = typeof top.__POLLUX_BRIDGE__; } catch (e) { seen.top_bridge = 'blocked'; }
      try {
        top.document.dispatchEvent(new CustomEvent('pollux:ipc-request',
          { detail: { id: 1, cmd: 'local_read', json: '{"root":"/","path":"etc/hostname"}' } }));
        seen.top_dispatch = 'sent';
      } catch (e) { seen.top_dispatch = 'blocked'; }
      return seen;`);
    assert.deepEqual(seen, { bridge: 'undefined', webkit: 'undefined', top_bridge: 'blocked', top_dispatch: 'blocked' });
  } finally {
    await driver.switchToFrame(null);
  }
});
