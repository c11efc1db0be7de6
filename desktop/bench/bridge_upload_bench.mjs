// A large byte argument through the bridge of the real pollux (`local_write`) against a bare
// web view whose page sends the same bytes as base64 to a message handler that writes them
// (bench_bare_upload, beside this file). Both are timed in the page, from before the encoding
// to the answer; the best of the runs counts. Prints ours, the anchor and the ratio; asserts
// nothing. Needs DISPLAY.
// Usage: POLLUX_BINARY=<pollux> BARE_UPLOAD_BINARY=<bench_bare_upload> node bridge_upload_bench.mjs [MiB] [runs]
import { execFileSync } from 'node:child_process';
import { mkdirSync, rmSync } from 'node:fs';
import path from 'node:path';
import { privateHome, startPollux } from '../tests/webhost_e2e/webdriver.mjs';

const binary = process.env.POLLUX_BINARY;
const bare = process.env.BARE_UPLOAD_BINARY;
const mib = Number(process.argv[2] ?? 50);
const runs = Number(process.argv[3] ?? 3);
if (!binary || !bare || !(mib > 0) || !(runs > 0)) {
  console.error('usage: POLLUX_BINARY=<pollux> BARE_UPLOAD_BINARY=<bare> node bridge_upload_bench.mjs [MiB] [runs]');
  process.exit(2);
}

const UPLOAD = `function (done, root, size, runs) {
  var b = window.__POLLUX_BRIDGE__;
  var bytes = new Uint8Array(size);
  for (var i = 0; i < bytes.length; i++) bytes[i] = (i * 7) & 255;
  var best = Infinity;
  (async function () {
    for (var run = 0; run < runs; run++) {
      var start = performance.now();
      await b.invoke('local_write', { root: root, path: 'upload.bin', data: bytes });
      best = Math.min(best, performance.now() - start);
    }
    return best;
  })().then(function (ms) { done({ ms: ms }); }, function (e) { done({ err: String(e) }); });
}`;

const { home, env } = privateHome('pollux-upload-bench-');
const root = path.join(home, 'upload-root');
mkdirSync(root);
let driver;
try {
  driver = await startPollux(binary, env);
  await driver.request('POST', `${driver.session}/timeouts`, { script: 600000 });
  const ours = await driver.executeAsync(UPLOAD, [root, mib * 1024 * 1024, runs]);
  if (ours.err) throw new Error(ours.err);
  await driver.stop();
  driver = null;
  const anchor = Number(execFileSync(bare, [String(mib), String(runs), path.join(root, 'bare.bin')], { env }).toString());
  const rate = (ms) => ((mib * 1024 * 1024) / 1e6 / (ms / 1000)).toFixed(0);
  console.log(`local_write ${mib} MiB: ours ${ours.ms.toFixed(0)} ms (${rate(ours.ms)} MB/s), ` +
              `bare web view upload ${anchor.toFixed(0)} ms (${rate(anchor)} MB/s), ratio ${(ours.ms / anchor).toFixed(2)}x`);
} finally {
  await driver?.stop();
  rmSync(home, { recursive: true, force: true });
}
