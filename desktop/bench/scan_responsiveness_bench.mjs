// The main thread while the real pollux scans a large tree: app_info latency idle against
// during a local_scan of N files (default 100,000), and the scan through the bridge against
// `find -printf` over the same tree. Prints ours, the anchor and the ratio; asserts nothing.
// Needs DISPLAY. Usage: POLLUX_BINARY=<pollux> node scan_responsiveness_bench.mjs [files]
import { execFileSync } from 'node:child_process';
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { privateHome, startPollux } from '../tests/webhost_e2e/webdriver.mjs';

const binary = process.env.POLLUX_BINARY;
const files = Number(process.argv[2] ?? 100000);
if (!binary || !(files > 0)) {
  console.error('usage: POLLUX_BINARY=<pollux> node scan_responsiveness_bench.mjs [files]');
  process.exit(2);
}

// Runs in the page: app_info one call after another, idle and then while a scan runs.
const MEASURE = `function (done, root) {
  var b = window.__POLLUX_BRIDGE__;
  // The page's clock is coarse (about 1 ms): means over many calls say more than medians.
  function mean(xs) { return xs.reduce(function (a, c) { return a + c; }, 0) / xs.length; }
  function median(xs) { xs = xs.slice().sort(function (a, c) { return a - c; }); return xs[xs.length >> 1]; }
  async function timed() { var s = performance.now(); await b.invoke('app_info', {}); return performance.now() - s; }
  (async function () {
    var idle = [];
    for (var i = 0; i < 50; i++) idle.push(await timed());
    var busy = [], scanning = true;
    var start = performance.now();
    var scan = b.invoke('local_scan', { root: root }).then(function (list) {
      scanning = false;
      return { ms: performance.now() - start, entries: list.length };
    });
    while (scanning) busy.push(await timed());
    var s = await scan;
    return { idle: mean(idle), busy: mean(busy), busyMedian: median(busy), busyMax: Math.max.apply(null, busy),
             calls: busy.length,
             scanMs: s.ms, entries: s.entries };
  })().then(done, function (e) { done({ err: String(e) }); });
}`;

const { home, env } = privateHome('pollux-scan-bench-');
const root = path.join(home, 'scan-root');
const perFolder = 500;
for (let n = 0; n < files; n++) {
  const folder = path.join(root, `d${Math.floor(n / perFolder)}`);
  if (n % perFolder === 0) mkdirSync(folder, { recursive: true });
  writeFileSync(path.join(folder, `f${n}`), '');
}

let driver;
try {
  driver = await startPollux(binary, env);
  await driver.request('POST', `${driver.session}/timeouts`, { script: 600000 });
  const r = await driver.executeAsync(MEASURE, [root]);
  if (r.err) throw new Error(r.err);
  const start = process.hrtime.bigint();
  execFileSync('find', [root, '-mindepth', '1', '-printf', '%P\\t%y\\t%s\\t%T@\\n'], { maxBuffer: 1 << 30 });
  const findMs = Number(process.hrtime.bigint() - start) / 1e6;
  console.log(`app_info while a ${r.entries}-entry local_scan runs: mean ${r.busy.toFixed(2)} ms over ${r.calls} calls ` +
              `(median ${r.busyMedian.toFixed(0)}, max ${r.busyMax.toFixed(0)}), idle mean ${r.idle.toFixed(2)} ms, ` +
              `ratio ${(r.busy / r.idle).toFixed(2)}x`);
  console.log(`local_scan through the bridge ${r.scanMs.toFixed(0)} ms, find -printf ${findMs.toFixed(0)} ms, ` +
              `ratio ${(r.scanMs / findMs).toFixed(2)}x`);
} finally {
  await driver?.stop();
  rmSync(home, { recursive: true, force: true });
}
