// Canvas library figures, printed rather than asserted: with 5,000 canvases on the fake device, the
// time from opening the tab to the first card, the cards in the page (bounded by the viewport plus
// overscan, not by the list), and frame times while scrolling the library, against the idle page.
// Run: node testing/e2e/bench/canvas-library.bench.mjs
import { manyCanvases, putCanvases } from '@quillmar/fake-device/demo/canvas.js';
import { Harness } from '../harness.mjs';
import { frameTimes, percentile } from './frames.mjs';

const COUNT = 5000;
const FRAMES = 240;

const framesWhile = (page, drive) => frameTimes(page, drive, FRAMES);

const report = (label, frames, cards) =>
  console.log(`${label}: frame p50 ${percentile(frames, 0.5).toFixed(1)} ms, p95 ${percentile(frames, 0.95).toFixed(1)} ms (goal 16.7); ${cards} cards in the page`);

const h = await Harness.start();
try {
  putCanvases(h.fake.state, manyCanvases(COUNT));
  const { page } = await h.open({ viewport: { width: 1440, height: 900 } });
  await page.locator('[data-testid="main-layout"]').waitFor();
  const started = Date.now();
  await page.locator('[data-nav="image"]').click();
  await page.locator('[data-testid="canvas-card"]').first().waitFor({ timeout: 300000 });
  console.log(`${COUNT} canvases: first card after ${Date.now() - started} ms`);
  const cards = () => page.locator('[data-testid="canvas-card"]').count();
  report('idle  ', await framesWhile(page, async () => {}), await cards());
  const landing = await page.locator('[data-testid="canvas-landing"]').boundingBox();
  await page.mouse.move(landing.x + landing.width / 2, landing.y + landing.height / 2);
  report('scroll', await framesWhile(page, async () => {
    for (let i = 0; i < FRAMES; i++) await page.mouse.wheel(0, i < FRAMES * 0.8 ? 240 : -600);
  }), await cards());
} finally {
  await h.stop();
}
