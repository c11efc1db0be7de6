// Uploading 1 GB from the resource space in Chromium: the page's JS heap must stay flat (the file
// streams from disk) and progress must keep coming. A direct Node upload of the same file is the
// baseline. Prints its figures; run with `node bench/upload.bench.mjs`.
import { closeSync, mkdtempSync, openSync, createReadStream, ftruncateSync, rmSync, statSync } from 'node:fs';
import http from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Harness, waitFor } from '../harness.mjs';

const SIZE = 1024 ** 3;
const mb = (bytes) => `${(bytes / 1024 ** 2).toFixed(1)} MB`;

function sparseFile(dir) {
  const file = join(dir, 'big.bin');
  const fd = openSync(file, 'w');
  ftruncateSync(fd, SIZE);
  closeSync(fd);
  return file;
}

async function nodeUpload(base, token, file) {
  const boundary = 'bench-boundary';
  const head = Buffer.from(`--${boundary}\r\nContent-Disposition: form-data; name="file"; filename="big.bin"\r\nContent-Type: application/octet-stream\r\n\r\n`);
  const tail = Buffer.from(`\r\n--${boundary}--\r\n`);
  const started = performance.now();
  const rssBefore = process.memoryUsage().rss;
  let rssPeak = rssBefore;
  const sampler = setInterval(() => (rssPeak = Math.max(rssPeak, process.memoryUsage().rss)), 100);
  await new Promise((resolve, reject) => {
    const req = http.request(`${base}/api/files`, {
      method: 'POST',
      headers: {
        Authorization: `Bearer ${token}`,
        'Content-Type': `multipart/form-data; boundary=${boundary}`,
        'Content-Length': head.length + statSync(file).size + tail.length,
      },
    }, (res) => {
      res.resume();
      res.on('end', resolve);
    });
    req.on('error', reject);
    req.write(head);
    const stream = createReadStream(file);
    stream.on('end', () => req.end(tail));
    stream.pipe(req, { end: false });
  });
  clearInterval(sampler);
  return { seconds: (performance.now() - started) / 1000, rssGrowth: rssPeak - rssBefore };
}

async function browserUpload(h, file) {
  const { page } = await h.open();
  await page.evaluate(() => {
    window.__progressEvents = 0;
    const open = XMLHttpRequest.prototype.open;
    XMLHttpRequest.prototype.open = function (...args) {
      this.upload.addEventListener('progress', () => (window.__progressEvents += 1));
      return open.apply(this, args);
    };
  });
  await page.locator('[data-nav="files"]').click();
  await page.locator('[data-testid="files-workspace"]').waitFor();
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const heap = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'JSHeapUsedSize').value;
  const heapBefore = await heap();
  let heapPeak = heapBefore;
  const percents = new Set();
  const started = performance.now();
  await page.locator('[data-testid="files-upload-input"]').setInputFiles(file);
  let finished = false;
  while (!finished) {
    heapPeak = Math.max(heapPeak, await heap());
    const text = await page.locator('[data-testid="upload-card"]').innerText().catch(() => '');
    const percent = /(\d+)%/.exec(text)?.[1];
    if (percent) percents.add(percent);
    finished = text.includes('上传完成');
    if (!finished) await new Promise((r) => setTimeout(r, 100));
  }
  const seconds = (performance.now() - started) / 1000;
  const events = await page.evaluate(() => window.__progressEvents);
  return { seconds, heapGrowth: heapPeak - heapBefore, events, percents: percents.size };
}

const dir = mkdtempSync(join(tmpdir(), 'upload-bench-'));
const h = await Harness.start();
try {
  const file = sparseFile(dir);
  const token = await h.deviceToken();
  const node = await nodeUpload(h.fake.url, token, file);
  console.log(`node direct upload: ${mb(SIZE)} in ${node.seconds.toFixed(2)} s (${mb(SIZE / node.seconds)}/s), rss growth ${mb(node.rssGrowth)}`);
  const browser = await browserUpload(h, file);
  await waitFor(() => h.fake.state.files.list.some((f) => f.size === SIZE), { what: 'the stored 1 GB file', timeout: 60000 });
  console.log(
    `browser upload: ${mb(SIZE)} in ${browser.seconds.toFixed(2)} s (${mb(SIZE / browser.seconds)}/s), JS heap growth ${mb(browser.heapGrowth)} (limit 50 MB), ` +
      `${browser.events} progress events, ${browser.percents} distinct percentages on the card`,
  );
  console.log(`browser / node time: ${(browser.seconds / node.seconds).toFixed(2)}×`);
  if (browser.heapGrowth > 50 * 1024 ** 2) {
    console.log('FAIL: the JS heap grew past 50 MB');
    process.exitCode = 1;
  }
} finally {
  await h.stop();
  rmSync(dir, { recursive: true, force: true });
}
