// The runner hosts in the real pollux: a sandboxed frame of the app page loads a runner page,
// imports a bundle sent over its port and runs it under the host's own policy; the app page's
// own policy stays as it is, and a runner page has no way to the host's commands.
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import http from 'node:http';
import { after, before, test } from 'node:test';
import { INVOKE_IN_PAGE, privateHome, startPollux } from './webdriver.mjs';

const binary = process.env.POLLUX_BINARY;
let driver, outside, outsideUrl, home;

// What the bundle reports from inside the frame: its origin, eval, the app's storage, a fetch.
const PROBE_BUNDLE = `export const start = (port) => {
  port.onmessage = async (event) => {
    const out = { type: 'probe', origin: self.origin, evaluated: new Function('return 6 * 7')() };
    try { out.storage = String(localStorage.length); } catch { out.storage = 'refused'; }
    try { out.fetched = await (await fetch(event.data.outside)).text(); } catch { out.fetched = 'refused'; }
    out.bridge = typeof window.__POLLUX_BRIDGE__;
    port.postMessage(out);
  };
};`;

// The app side of the protocol: ready from the frame's own window, then one port, the bundle,
// and one call once the bundle is loaded.
const RUN_IN_RUNNER = `function (done, pageUrl, code, outside) {
  var frame = document.createElement('iframe');
  frame.setAttribute('sandbox', 'allow-scripts');
  frame.setAttribute('referrerpolicy', 'no-referrer');
  frame.src = pageUrl;
  var channel = new MessageChannel();
  window.addEventListener('message', function onReady(e) {
    if (e.source !== frame.contentWindow || !e.data || e.data.type !== 'runner.ready') return;
    window.removeEventListener('message', onReady);
    frame.contentWindow.postMessage({ type: 'port' }, '*', [channel.port2]);
    channel.port1.onmessage = function (m) {
      if (m.data.type === 'runner.loaded') return channel.port1.postMessage({ outside: outside });
      frame.remove();
      done(m.data);
    };
    channel.port1.postMessage({ type: 'bundle', code: code });
  });
  document.body.appendChild(frame);
}`;

before(async () => {
  assert.ok(binary, 'POLLUX_BINARY names the program under test');
  outside = http.createServer((req, res) => {
    res.writeHead(200, { 'Content-Type': 'text/plain', 'Access-Control-Allow-Origin': '*' });
    res.end('pong');
  });
  await new Promise((resolve) => outside.listen(0, '127.0.0.1', resolve));
  outsideUrl = `http://127.0.0.1:${outside.address().port}`;
  let env;
  ({ home, env } = privateHome('pollux-runner-'));
  driver = await startPollux(binary, env);
});

after(async () => {
  await driver?.stop();
  outside?.close();
  if (home) rmSync(home, { recursive: true, force: true });
});

test('the canvas runner runs a bundle with eval and http(s), apart from the app', { timeout: 40000 }, async () => {
  const r = await driver.executeAsync(RUN_IN_RUNNER, ['pollux://canvas-runner/canvas-runner/index.html', PROBE_BUNDLE, `${outsideUrl}/ping`]);
  assert.deepEqual(r, { type: 'probe', origin: 'null', evaluated: 42, storage: 'refused', fetched: 'pong', bridge: 'undefined' });
});

test('the artifact runner runs a bundle with eval but reaches no network', { timeout: 40000 }, async () => {
  const r = await driver.executeAsync(RUN_IN_RUNNER, ['pollux://runner/runner/index.html', PROBE_BUNDLE, `${outsideUrl}/ping`]);
  assert.deepEqual(r, { type: 'probe', origin: 'null', evaluated: 42, storage: 'refused', fetched: 'refused', bridge: 'undefined' });
});

test("the app page's own policy still refuses eval", async () => {
  const r = await driver.execute('try { eval("1"); return "ran"; } catch (e) { return e.name; }');
  assert.equal(r, 'EvalError');
});

test('a runner page shown as the top page is refused every command', { timeout: 40000 }, async () => {
  await driver.execute('location.href = "pollux://canvas-runner/canvas-runner/index.html";');
  for (;;) {
    const at = await driver.execute('return document.readyState === "complete" && "__POLLUX_BRIDGE__" in window && location.host;');
    if (at === 'canvas-runner') break;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  const r = await driver.executeAsync(INVOKE_IN_PAGE, ['plugin:app|name', {}]);
  assert.match(String(r.err), /not allowed by ACL/);
});
