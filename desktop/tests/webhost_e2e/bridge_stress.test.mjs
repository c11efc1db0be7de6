// The command bridge under load in the real pollux under Xvfb: two windows at once read files
// of 0 B to 10 MiB (over 50 MB of answers in all) and fire thousands of small calls together,
// while an app window's AppLink requests are answered by main up to 35 s later, after a quiet
// spell. The host stays up and every call gets exactly its own answer, checked byte by byte.
import assert from 'node:assert/strict';
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { INVOKE_IN_PAGE as invokeInPage, privateHome, startPollux } from './webdriver.mjs';

const binary = process.env.POLLUX_BINARY;
const KiB = 1024, MiB = 1024 * KiB;

// File content that differs per file: a reply carrying another file's bytes fails the check.
// The same formula runs in the page.
function byteAt(i, k) {
  return (Math.imul(i, 131) ^ (i >>> 9) ^ Math.imul(k, 97)) & 255;
}
function fileBytes(size, k) {
  const out = Buffer.allocUnsafe(size);
  for (let i = 0; i < size; i++) out[i] = byteAt(i, k);
  return out;
}

// Read by each of the two windows: [size, times]; about 32.5 MiB per window.
const LARGE = [[10 * MiB, 1], [10 * MiB, 1], [3 * MiB, 2], [1 * MiB, 4], [256 * KiB, 8], [20 * KiB, 20],
  [2 * KiB, 50], [100, 1], [1, 1], [0, 5]];
const TINY_FILES = 64;  // tiny-<n> holds n bytes, read by the small calls

// Answer delays of main for the app window's AppLink requests, in ms. Requests wait 30 s: the
// later ones are answered APP_LINK_PENDING at 30 s, when the bridge has been quiet for a while,
// and collected by query afterwards.
const APP_LINK_DELAYS = [0, 0, 200, 1000, 3000, 5000, 8000, 27000, 31000, 33000, 35000];
const APP_LINK_WAIT_MS = 30000;

// Runs in a page: starts the load and leaves a summary in window.__stress when all settled.
const RUN_LOAD = `
  var plan = arguments[0];
  var b = window.__POLLUX_BRIDGE__;
  var state = { calls: 0, bytes: 0, failures: [] };
  var started = Date.now();
  function byteAt(i, k) { return (Math.imul(i, 131) ^ (i >>> 9) ^ Math.imul(k, 97)) & 255; }
  function fail(what) { if (state.failures.length < 20) state.failures.push(what); }
  function badFile(v, f) {
    if (!(v instanceof ArrayBuffer)) return 'not bytes: ' + JSON.stringify(v);
    if (v.byteLength !== f.size) return 'size ' + v.byteLength;
    var a = new Uint8Array(v);
    for (var i = 0; i < a.length; i++) if (a[i] !== byteAt(i, f.k)) return 'byte ' + i + ' differs';
    return null;
  }
  function call(cmd, args, check) {
    return b.invoke(cmd, args).then(function (v) { return { ok: v }; }, function (e) { return { err: e }; })
      .then(function (r) {
        state.calls++;
        var bad = check(r);
        if (bad) fail(cmd + ' ' + JSON.stringify(args) + ': ' + bad);
      });
  }
  function read(f) {
    return call('local_read', { root: plan.root, path: f.name }, function (r) {
      if (!('ok' in r)) return 'rejected ' + JSON.stringify(r.err);
      var bad = badFile(r.ok, f);
      if (!bad) state.bytes += f.size;
      return bad;
    });
  }
  function small(i) {
    switch (i % 4) {
      case 0: return call('app_info', {}, function (r) {
        return JSON.stringify(r) === plan.appInfo ? null : JSON.stringify(r);
      });
      case 1: return read(plan.tiny[i % plan.tiny.length]);
      case 2: return call('plugin:app|version', {}, function (r) {
        return r.ok === plan.version ? null : JSON.stringify(r);
      });
      default: return call('local_read', { root: plan.root, path: 'missing-' + i }, function (r) {
        return typeof r.err === 'string' && r.err.length > 0 ? null : JSON.stringify(r);
      });
    }
  }
  function worker(queue) {
    var f = queue.shift();
    return f ? read(f).then(function () { return worker(queue); }) : Promise.resolve();
  }
  var queue = plan.large.slice();
  var jobs = [];
  for (var i = 0; i < plan.small; i++) jobs.push(small(i));
  for (var w = 0; w < plan.parallel; w++) jobs.push(worker(queue));
  window.__stress = null;
  Promise.all(jobs).then(function () {
    state.ms = Date.now() - started;
    window.__stress = state;
  });
  return true;`;

// The app page sends every request at once and posts each one's outcome to /result.
const appPage = `<!doctype html><title>app</title><script>
window.addEventListener('load', function () {
  var b = window.__POLLUX_BRIDGE__;
  var delays = JSON.parse(new URLSearchParams(location.search).get('delays'));
  function query(id, polls) {
    return b.invoke('query_app_link_request', { requestId: id }).then(null, function (e) {
      if (!e || e.code !== 'APP_LINK_PENDING' || polls > 200) throw e;
      return new Promise(function (r) { setTimeout(r, 100); }).then(function () { return query(id, polls + 1); });
    });
  }
  Promise.all(delays.map(function (delay, i) {
    var payload = { i: i, delay: delay, nonce: Math.random().toString(36).slice(2) };
    var sent = Date.now();
    return b.invoke('request_app_link', { requestId: 'stress-' + i, action: 'echo', payload: payload })
      .then(function (v) { return { direct: v }; }, function (e) {
        if (!e || e.code !== 'APP_LINK_PENDING') return { err: e };
        var waited = Date.now() - sent;
        return query(e.correlation_id, 0).then(function (v) { return { pending: v, waited: waited }; },
          function (err) { return { err: err, waited: waited }; });
      })
      .then(function (outcome) { outcome.sent = payload; return outcome; });
  })).then(function (outcomes) {
    fetch('/result', { method: 'POST', body: JSON.stringify(outcomes) });
  });
});
</script>`;

// Main answers each request after the delay that the request names, echoing its payload.
const ANSWER_APP_LINKS = `
  var b = window.__POLLUX_BRIDGE__;
  window.__completionFailures = [];
  var cb = b.transformCallback(function (e) {
    setTimeout(function () {
      b.invoke('complete_app_link_request', { requestId: e.payload.request_id, result: { Ok: { echo: e.payload.payload } } })
        .then(null, function (err) { window.__completionFailures.push(err); });
    }, e.payload.payload.delay);
  }, false);
  b.invoke('plugin:event|listen', { event: 'app-link://request', handler: cb }).then(function () { window.__listening = true; });
  return true;`;

let appResult;
function serveApp(host) {
  let deliver;
  appResult = new Promise((resolve) => { deliver = resolve; });
  const server = http.createServer((req, res) => {
    if (req.method === 'GET' && req.url.startsWith('/app.html')) {
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      return res.end(appPage);
    }
    if (req.method === 'POST' && req.url === '/result') {
      let body = '';
      req.on('data', (chunk) => { body += chunk; });
      req.on('end', () => { deliver(JSON.parse(body)); res.end(); });
      return;
    }
    res.writeHead(404).end();
  });
  // AppLink is granted to remote pages on the scheme's default port only.
  return new Promise((resolve) => {
    server.once('error', () => resolve(null));
    server.listen(80, host, () => resolve(server));
  });
}

const appHost = `127.${1 + (process.pid % 250)}.${Math.floor(Math.random() * 250) + 1}.${Math.floor(Math.random() * 250) + 2}`;
const appServer = await serveApp(appHost);
let driver, home, root;

function writeFiles() {
  root = path.join(home, 'stress-root');
  mkdirSync(root);
  const large = [];
  LARGE.forEach(([size, times], k) => {
    const name = `file-${k}`;
    writeFileSync(path.join(root, name), fileBytes(size, k));
    for (let t = 0; t < times; t++) large.push({ name, size, k });
  });
  const tiny = [];
  for (let n = 0; n < TINY_FILES; n++) {
    const k = 1000 + n;
    writeFileSync(path.join(root, `tiny-${n}`), fileBytes(n, k));
    tiny.push({ name: `tiny-${n}`, size: n, k });
  }
  // Sizes mixed in the queue (a fixed shuffle): large and small answers interleave.
  let seed = 12345;
  for (let i = large.length - 1; i > 0; i--) {
    seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
    const j = seed % (i + 1);
    [large[i], large[j]] = [large[j], large[i]];
  }
  return { large, tiny };
}

async function waitFor(script) {
  for (;;) {
    const value = await driver.execute(script);
    if (value) return value;
    await new Promise((r) => setTimeout(r, 100));
  }
}

async function openTopicWindow() {
  const before = await driver.request('GET', `${driver.session}/window/handles`);
  assert.deepEqual(await driver.executeAsync(invokeInPage, ['open_topic_window', { topicId: 'stress' }]), { ok: null });
  for (;;) {
    const handles = await driver.request('GET', `${driver.session}/window/handles`);
    const topic = handles.find((h) => !before.includes(h));
    if (topic) return topic;
    await new Promise((r) => setTimeout(r, 50));
  }
}

async function inWindow(handle, body) {
  const back = await driver.request('GET', `${driver.session}/window`);
  await driver.request('POST', `${driver.session}/window`, { handle });
  try {
    return await body();
  } finally {
    await driver.request('POST', `${driver.session}/window`, { handle: back });
  }
}

before(async () => {
  assert.ok(binary, 'POLLUX_BINARY names the program under test');
  let env;
  ({ home, env } = privateHome('pollux-stress-'));
  driver = await startPollux(binary, env);
});

after(async () => {
  await driver?.stop();
  appServer?.close();
  if (home) rmSync(home, { recursive: true, force: true });
});

test('the host answers every call of a heavy load with its own answer', { timeout: 150000 }, async () => {
  const { large, tiny } = writeFiles();
  const appInfo = JSON.stringify(await driver.executeAsync(invokeInPage, ['app_info', {}]));
  const version = (await driver.executeAsync(invokeInPage, ['plugin:app|version', {}])).ok;
  assert.ok(appInfo.startsWith('{"ok":{'), appInfo);
  const plan = (small) => ({ root, large, tiny, small, parallel: 4, appInfo, version });

  if (!appServer) console.log(`AppLink part left out: port 80 on ${appHost} cannot be opened here`);
  if (appServer) {
    await driver.execute(ANSWER_APP_LINKS);
    await waitFor('return window.__listening === true;');
    const delays = encodeURIComponent(JSON.stringify(APP_LINK_DELAYS));
    assert.deepEqual(await driver.executeAsync(invokeInPage, ['open_app_webview', {
      slug: 'stress', url: `http://${appHost}/app.html?delays=${delays}`, token: 'stress-token', apiBase: null,
    }]), { ok: null });
  }

  const topic = await openTopicWindow();
  await inWindow(topic, async () => {
    await waitFor('return document.readyState === "complete" && "__POLLUX_BRIDGE__" in window;');
    assert.equal(await driver.execute(RUN_LOAD, [plan(1000)]), true);
  });
  assert.equal(await driver.execute(RUN_LOAD, [plan(2000)]), true);

  const expectedBytes = large.reduce((sum, f) => sum + f.size, 0);
  const expectedTiny = (count) => {
    let bytes = 0;
    for (let i = 1; i < count; i += 4) bytes += tiny[i % tiny.length].size;
    return bytes;
  };
  const inMain = await waitFor('return window.__stress;');
  const inTopic = await inWindow(topic, () => waitFor('return window.__stress;'));
  for (const [name, state, small] of [['main', inMain, 2000], ['topic', inTopic, 1000]]) {
    assert.deepEqual(state.failures, [], name);
    assert.equal(state.calls, small + large.length, name);
    assert.equal(state.bytes, expectedBytes + expectedTiny(small), name);
  }
  assert.ok(inMain.bytes + inTopic.bytes > 50e6, `only ${inMain.bytes + inTopic.bytes} bytes answered`);
  console.log(`bridge load: main ${inMain.bytes} bytes in ${inMain.ms} ms, topic ${inTopic.bytes} bytes in ${inTopic.ms} ms`);

  if (appServer) {
    const outcomes = await appResult;
    assert.equal(outcomes.length, APP_LINK_DELAYS.length);
    outcomes.forEach((o, i) => {
      const late = o.sent.delay > APP_LINK_WAIT_MS;
      const answer = late ? o.pending : o.direct;
      assert.deepEqual(answer, { echo: o.sent }, `request ${i}: ${JSON.stringify(o)}`);
      if (late) assert.ok(o.waited >= APP_LINK_WAIT_MS - 1000, `request ${i} pending after ${o.waited} ms`);
    });
    assert.deepEqual(await driver.execute('return window.__completionFailures;'), []);
  }

  // Still up and answering.
  assert.equal(JSON.stringify(await driver.executeAsync(invokeInPage, ['app_info', {}])), appInfo);
});
