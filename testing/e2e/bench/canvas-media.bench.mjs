// A 200 MiB canvas reference is never held twice in memory: in Chromium, the peak JS heap growth
// (heap plus ArrayBuffer backing stores) while storing it with de-duplication, turning its data
// URL into a device file reference, and building a Seedance body that carries it as a video.
// The device side is a sink that keeps nothing, so only the page's own copies count.
// Prints its figures; run with `node bench/canvas-media.bench.mjs`. It asserts nothing.
import { fileURLToPath } from 'node:url';
import { rolldown } from 'rolldown';
import { Harness } from '../harness.mjs';

const SIZE = 200 * 1024 * 1024;
const mb = (bytes) => `${(bytes / 1024 ** 2).toFixed(1)} MB`;
const ENTRY = fileURLToPath(new URL('./canvas-media.entry.ts', import.meta.url));
const PAGE_LIBRARY = fileURLToPath(new URL('../../../desktop/webhost/page/src/index.ts', import.meta.url));

async function benchBundle() {
  const bundle = await rolldown({
    input: ENTRY,
    platform: 'browser',
    logLevel: 'silent',
    resolve: { alias: { '@pollux/page': PAGE_LIBRARY } },
    transform: { define: { 'import.meta.env': '{}' } },
  });
  const { output } = await bundle.generate({ format: 'esm' });
  return output[0].code;
}

// Runs `work` in the page while sampling the heap; answers the peak growth over the level before.
async function peakGrowth(page, cdp, work, arg) {
  const heap = async () => {
    const usage = await cdp.send('Runtime.getHeapUsage');
    return usage.usedSize + (usage.backingStorageSize ?? 0);
  };
  await cdp.send('HeapProfiler.collectGarbage');
  const before = await heap();
  let peak = before;
  let running = true;
  const sampling = (async () => {
    while (running) {
      peak = Math.max(peak, await heap());
      await new Promise((r) => setTimeout(r, 5));
    }
  })();
  const result = await page.evaluate(work, arg);
  running = false;
  await sampling;
  peak = Math.max(peak, await heap());
  return { growth: peak - before, result };
}

const h = await Harness.start();
try {
  const context = await h.browser.newContext({ bypassCSP: true });
  const page = await context.newPage();
  await page.goto(`${h.web.url}/index.html`);
  await page.addScriptTag({ content: await benchBundle(), type: 'module' });
  await page.waitForFunction(() => 'canvasBench' in window);
  const cdp = await context.newCDPSession(page);
  await cdp.send('HeapProfiler.enable');
  // the reference: 200 MiB built from one reused 1 MiB array, so the page holds no copy of it
  await page.evaluate((size) => {
    const chunk = new Uint8Array(1024 * 1024).map((_, i) => (i * 31) % 256);
    window.reference = new Blob(Array.from({ length: size / chunk.length }, () => chunk), { type: 'video/mp4' });
    window.sink = { kvGet: async () => ({ found: false }), kvSet: async () => {}, upload: async () => 'f1', probeFile: async () => 206 };
  }, SIZE);

  const stored = await peakGrowth(page, cdp, () => window.canvasBench.dedupUpload(window.sink, window.reference, 'canvas-x.mp4'));
  const body = await peakGrowth(page, cdp, async () => {
    const config = { model: 'seedance', baseUrl: 'http://127.0.0.1:9', apiKey: 'k', size: '16:9', vquality: '720p', videoSeconds: '5' };
    const video = { blob: window.reference, type: 'video/mp4', bytes: window.reference.size };
    const request = await window.canvasBench.seedanceTaskRequest(config, '海浪', [], [video], []);
    return request.init.body.size;
  });
  // the data URL itself is the input (already in the heap before measuring)
  await page.evaluate(async () => {
    window.referenceUrl = await new Promise((resolve) => {
      const reader = new FileReader();
      reader.onload = () => resolve(reader.result);
      reader.readAsDataURL(window.reference);
    });
  });
  const ref = await peakGrowth(page, cdp, () => window.canvasBench.toDeviceFileRef(window.referenceUrl, undefined, window.sink));

  console.log(`reference: ${mb(SIZE)}`);
  console.log(`store with de-duplication: peak growth ${mb(stored.growth)} (${(stored.growth / SIZE).toFixed(2)}x, budget 0.25x)`);
  console.log(`toDeviceFileRef of its data URL: peak growth ${mb(ref.growth)} (${(ref.growth / SIZE).toFixed(2)}x, budget 0.25x) -> ${ref.result}`);
  console.log(`Seedance body with it as a video: ${mb(body.result)}, peak growth ${mb(body.growth)} (${(body.growth / SIZE).toFixed(2)}x, budget 2x)`);
  await context.close();
} finally {
  await h.stop();
}
