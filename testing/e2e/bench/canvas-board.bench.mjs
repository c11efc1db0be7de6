// Canvas editor figures, printed rather than asserted: frame times while panning and zooming a board
// of 2,000 nodes and 3,000 edges (at scale 1 and with every node on screen), the number of node
// boxes in the page, and the time from the route change to the first painted node of a 5 MB canvas.
// Run: node testing/e2e/bench/canvas-board.bench.mjs
import { deflateSync } from 'node:zlib';
import { largeCanvas, putCanvases } from '@quillmar/fake-device/demo/canvas.js';
import { Harness } from '../harness.mjs';
import { frameTimes, percentile } from './frames.mjs';

const OPEN_RUNS = 3;
const FRAMES = 300;
const median = (values) => percentile(values, 0.5);

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
const crc32 = (bytes) => {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
};
function chunk(type, data) {
  const body = Buffer.concat([Buffer.from(type), data]);
  const out = Buffer.alloc(body.length + 8);
  out.writeUInt32BE(data.length, 0);
  body.copy(out, 4);
  out.writeUInt32BE(crc32(body), body.length + 4);
  return out;
}
/** A 48 × 32 picture of one colour per index, as a data: address. */
function picture(index) {
  const [w, h] = [48, 32];
  const row = Buffer.alloc(1 + w * 3);
  for (let x = 0; x < w; x++) row.set([(index * 37) % 256, (index * 91 + x) % 256, (index * 53) % 256], 1 + x * 3);
  const header = Buffer.alloc(13);
  header.writeUInt32BE(w, 0);
  header.writeUInt32BE(h, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const png = Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header), chunk('IDAT', deflateSync(Buffer.concat(Array(h).fill(row)))), chunk('IEND', Buffer.alloc(0))]);
  return `data:image/png;base64,${png.toString('base64')}`;
}

const pictures = Array.from({ length: 200 }, (_, i) => picture(i));
const board = largeCanvas({ id: 'bench-board', pictures });
const heavy = largeCanvas({ id: 'bench-heavy', pictures, textLength: 3700 });
heavy.title = '大文档';
const megabytes = (record) => (Buffer.byteLength(JSON.stringify(record)) / 1e6).toFixed(2);
console.log(`documents: board ${megabytes(board)} MB, heavy ${megabytes(heavy)} MB`);

async function openFromList(page, title) {
  await page.locator('[data-testid="main-layout"]').waitFor();
  await page.locator('[data-nav="image"]').click();
  await page.locator('[data-testid="canvas-links"] button', { hasText: title }).click();
  await page.locator('[data-testid="canvas-board"] [data-node-id]').first().waitFor({ timeout: 60000 });
}

const framesWhile = (page, drive) => frameTimes(page, drive, FRAMES);

/** Wheel steps in and out about the pointer. */
async function wheel(page, steps) {
  for (let i = 0; i < steps; i++) await page.mouse.wheel(0, i % 20 < 10 ? -30 : 30);
}

/** A Space + drag pan along an ellipse. */
async function pan(page, centre, steps) {
  await page.keyboard.down(' ');
  await page.mouse.move(centre.x, centre.y);
  await page.mouse.down();
  for (let i = 0; i < steps; i++) await page.mouse.move(centre.x + Math.sin(i / 10) * 200, centre.y + Math.cos(i / 10) * 120);
  await page.mouse.up();
  await page.keyboard.up(' ');
}

async function panAndZoom(page, centre) {
  await page.mouse.move(centre.x, centre.y);
  await wheel(page, FRAMES / 2);
  await pan(page, centre, FRAMES / 2);
}

const report = (label, frames, boxes) =>
  console.log(`${label}: frame p50 ${median(frames).toFixed(1)} ms, p95 ${percentile(frames, 0.95).toFixed(1)} ms (goal 16.7), max ${Math.max(...frames).toFixed(1)} ms; ${boxes} node boxes in the page`);

const h = await Harness.start();
try {
  putCanvases(h.fake.state, [board, heavy]);
  const { page } = await h.open({ viewport: { width: 1600, height: 1000 } });
  await openFromList(page, '大画布');
  const area = await page.locator('[data-testid="canvas-board"]').boundingBox();
  const centre = { x: area.x + area.width / 2, y: area.y + area.height / 2 };
  const boxes = () => page.locator('[data-node-id]').count();

  report('k = 1 idle   ', await framesWhile(page, async () => {}), await boxes());
  report('k = 1 both   ', await framesWhile(page, () => panAndZoom(page, centre)), await boxes());

  // every node on screen: zoom out to the lower scale limit
  await page.mouse.move(centre.x, centre.y);
  for (let i = 0; i < 40; i++) await page.mouse.wheel(0, 400);
  await page.waitForFunction(() => document.querySelector('[data-testid="canvas-world"]').style.transform.includes('scale(0.05)'));
  await page.waitForFunction((n) => document.querySelectorAll('[data-node-id]').length >= n, board.nodes.length, { timeout: 60000 });
  report('fit-all idle ', await framesWhile(page, async () => {}), await boxes());
  report('fit-all wheel', await framesWhile(page, () => wheel(page, FRAMES)), await boxes());
  report('fit-all pan  ', await framesWhile(page, () => pan(page, centre, FRAMES)), await boxes());
  report('fit-all both ', await framesWhile(page, () => panAndZoom(page, centre)), await boxes());

  const opens = [];
  for (let run = 0; run < OPEN_RUNS; run++) {
    const opened = await h.open({ viewport: { width: 1600, height: 1000 } });
    await openFromList(opened.page, '大文档');
    opens.push(
      await opened.page.evaluate(() => {
        performance.measure('open', 'canvas-open-start', 'canvas-open-painted');
        return performance.getEntriesByName('open').at(-1).duration;
      }),
    );
    await opened.context.close();
  }
  console.log(`open 5 MB canvas: median ${median(opens).toFixed(0)} ms from route change to the first painted node (goal 300), runs ${opens.map((t) => t.toFixed(0)).join(', ')}`);
} finally {
  await h.stop();
}
