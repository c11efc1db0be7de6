// Command answers through the bridge of the real pollux (under X; DISPLAY from the caller):
// replies per second and MB/s for small and large answers, measured in the page from the call
// to the settled promise. For large answers it also prints the page's own share, the decoding
// of the same base64 text, as the anchor. Prints; asserts nothing.
// Usage: POLLUX_BINARY=build/bin/pollux node desktop/bench/bridge_reply_bench.mjs [scale]
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { INVOKE_IN_PAGE as invokeInPage, privateHome, startPollux } from '../tests/webhost_e2e/webdriver.mjs';

const binary = process.env.POLLUX_BINARY;
const scale = Number(process.argv[2] ?? 1);
if (!binary || !(scale > 0)) {
  console.error('usage: POLLUX_BINARY=<pollux> node bridge_reply_bench.mjs [scale > 0]');
  process.exit(2);
}
const MiB = 1024 * 1024;
const count = (n) => Math.max(2, Math.round(n * scale));

// [label, command, file size or null, calls, all at once]
const CASES = [
  ['small app_info, one after another', 'app_info', null, count(2000), false],
  ['small app_info, all at once', 'app_info', null, count(2000), true],
  ['small 100 B local_read, all at once', 'local_read', 100, count(2000), true],
  ['large 1 MiB local_read, one after another', 'local_read', MiB, count(60), false],
  ['large 10 MiB local_read, one after another', 'local_read', 10 * MiB, count(12), false],
];

// Runs in the page; the answer's size is counted in bytes (an ArrayBuffer) or JSON characters.
const MEASURE = `function (done, cmd, args, calls, together) {
  var b = window.__POLLUX_BRIDGE__;
  var bytes = 0;
  function one() {
    return b.invoke(cmd, args).then(function (v) {
      bytes += v instanceof ArrayBuffer ? v.byteLength : JSON.stringify(v).length;
    });
  }
  var start = performance.now();
  var run;
  if (together) {
    var all = [];
    for (var i = 0; i < calls; i++) all.push(one());
    run = Promise.all(all);
  } else {
    run = Array.from({ length: calls }).reduce(function (p) { return p.then(one); }, Promise.resolve());
  }
  run.then(function () { done({ ms: performance.now() - start, bytes: bytes }); },
           function (e) { done({ err: String(e) }); });
}`;

// The page's decoding of a base64 answer of `size` bytes, as the bridge's page half does it.
const DECODE = `function (done, size, calls) {
  var raw = new Uint8Array(size);
  for (var i = 0; i < size; i++) raw[i] = i * 131;
  var parts = [];
  for (var j = 0; j < size; j += 0x8000) parts.push(String.fromCharCode.apply(null, raw.subarray(j, j + 0x8000)));
  var text = btoa(parts.join(''));
  var start = performance.now();
  for (var c = 0; c < calls; c++) {
    if (typeof Uint8Array.fromBase64 === 'function') {
      Uint8Array.fromBase64(text);
      continue;
    }
    var bin = atob(text);
    var out = new Uint8Array(bin.length);
    for (var k = 0; k < bin.length; k++) out[k] = bin.charCodeAt(k);
  }
  done({ ms: performance.now() - start });
}`;

const { home, env } = privateHome('pollux-bridge-bench-');
const root = path.join(home, 'bench-root');
mkdirSync(root);
for (const size of new Set(CASES.map((c) => c[2]).filter((s) => s !== null))) {
  writeFileSync(path.join(root, `file-${size}`), Buffer.alloc(size, 0x5a));
}

let driver;
try {
  driver = await startPollux(binary, env);
  await driver.request('POST', `${driver.session}/timeouts`, { script: 600000 });
  await driver.executeAsync(invokeInPage, ['app_info', {}]);  // first call out of the figures
  console.log('case                                          replies/s       MB/s   page decode share');
  for (const [label, cmd, size, calls, together] of CASES) {
    const args = size === null ? {} : { root, path: `file-${size}` };
    const r = await driver.executeAsync(MEASURE, [cmd, args, calls, together]);
    if (r.err) throw new Error(`${label}: ${r.err}`);
    const seconds = r.ms / 1000;
    let share = '';
    if (size !== null && size >= MiB) {
      const decode = await driver.executeAsync(DECODE, [size, calls]);
      share = `${((decode.ms / r.ms) * 100).toFixed(0)}%`.padStart(20);
    }
    console.log(`${label.padEnd(44)} ${(calls / seconds).toFixed(0).padStart(10)} ${(r.bytes / 1e6 / seconds).toFixed(1).padStart(10)}${share}`);
  }
} finally {
  await driver?.stop();
  rmSync(home, { recursive: true, force: true });
}
