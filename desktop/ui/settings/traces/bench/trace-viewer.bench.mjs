// Trace viewer benchmark: the built interface in Chromium against the fake device with a trace of
// 10,000 spans (depth up to 8). Prints the time from the detail's arrival (its body read) to the
// first painted tree rows, also from its first bytes and from the click, the rows kept in the DOM,
// the frame-time p95 while flinging the tree, and, as the baseline of the same run, the pure tree
// builder alone.
//
//   node desktop/ui/settings/traces/bench/trace-viewer.bench.mjs   (builds desktop/dist when missing)
import { fileURLToPath } from 'node:url';
import { runnerImport } from 'vite';
import { generatedTrace } from '@quillmar/fake-device/fixtures/traces.js';
import { Harness } from '../../../../../testing/e2e/harness.mjs';

const SPANS = 10_000;
const RUNS = 5;
const FLING_FRAMES = 90;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const p95 = (values) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * 0.95))];
const ms = (value) => `${value.toFixed(1)} ms`;

async function builderTime(trace) {
  const source = fileURLToPath(new URL('../spanTree.ts', import.meta.url));
  const { module } = await runnerImport(source);
  const times = [];
  for (let i = 0; i < RUNS; i += 1) {
    const started = performance.now();
    module.buildSpanRows(trace.spans);
    times.push(performance.now() - started);
  }
  return median(times);
}

// In the page: when the detail's reply starts and has been read, and when the first tree row has
// been painted.
function instrument() {
  const isDetail = (url) => String(url).includes('/api/traces/tr-big?');
  const fetchOriginal = window.fetch;
  const textOriginal = Response.prototype.text;
  window.__bench = { started: 0, arrived: 0, painted: 0 };
  window.fetch = async (...args) => {
    const reply = await fetchOriginal(...args);
    if (isDetail(args[0])) window.__bench.started = performance.now();
    return reply;
  };
  Response.prototype.text = async function text() {
    const body = await textOriginal.call(this);
    if (isDetail(this.url)) window.__bench.arrived = performance.now();
    return body;
  };
  new MutationObserver(() => {
    if (window.__bench.arrived && !window.__bench.painted && document.querySelector('[data-span-id]')) {
      requestAnimationFrame(() => (window.__bench.painted = performance.now()));
      window.__bench.painted = -1;
    }
  }).observe(document, { subtree: true, childList: true });
}

async function openOnce(h) {
  const { page } = await h.open({ beforeLoad: ({ context }) => context.addInitScript(instrument) });
  await page.locator('[data-testid="main-layout"]').waitFor();
  await page.keyboard.press('Control+,');
  await page.locator('[data-section="services"]').click();
  await page.getByRole('button', { name: '查看链路' }).click();
  await page.locator('[data-trace-id="tr-big"]').waitFor();
  const clicked = await page.evaluate(() => {
    const at = performance.now();
    document.querySelector('[data-trace-id="tr-big"]').click();
    return at;
  });
  await page.waitForFunction(() => window.__bench.painted > 0, null, { timeout: 60000 });
  const { started, arrived, painted } = await page.evaluate(() => window.__bench);
  const rows = await page.locator('[data-span-id]').count();
  // Frame times while the tree stands still (the page's own baseline), then while flinging it.
  const frames = (step) =>
    page.evaluate(
      async ({ count, step }) => {
        const tree = document.querySelector('[data-testid="step-tree"]');
        const deltas = [];
        let last = performance.now();
        for (let i = 0; i < count; i += 1) {
          tree.scrollTop += step;
          await new Promise((resolve) => requestAnimationFrame(resolve));
          const now = performance.now();
          deltas.push(now - last);
          last = now;
        }
        return deltas;
      },
      { count: FLING_FRAMES, step },
    );
  const still = await frames(0);
  const fling = await frames(900);
  await h.endTest();
  return {
    fromReply: painted - arrived,
    fromFirstBytes: painted - started,
    fromClick: painted - clicked,
    rows,
    stillP95: p95(still),
    frameP95: p95(fling),
  };
}

const trace = generatedTrace(SPANS, 8);
const builder = await builderTime(trace);
const h = await Harness.start();
try {
  const runs = [];
  for (let i = 0; i < RUNS; i += 1) {
    h.fake.state.traces.push(generatedTrace(SPANS, 8));
    runs.push(await openOnce(h));
  }
  const fromReply = median(runs.map((r) => r.fromReply));
  console.log(`trace viewer, ${SPANS} spans, median of ${RUNS} runs`);
  console.log(`  detail arrived → first tree rows painted: ${ms(fromReply)} (budget 300 ms)`);
  console.log(`  detail first bytes → tree rows painted:  ${ms(median(runs.map((r) => r.fromFirstBytes)))}`);
  console.log(`  click → first tree rows painted:          ${ms(median(runs.map((r) => r.fromClick)))}`);
  console.log(`  tree rows in the DOM:                     ${Math.max(...runs.map((r) => r.rows))} of ${SPANS}`);
  console.log(`  fling frame time p95:                     ${ms(median(runs.map((r) => r.frameP95)))} (still: ${ms(median(runs.map((r) => r.stillP95)))})`);
  console.log(`  tree builder alone (baseline):            ${ms(builder)}; arrival→paint is ${(fromReply / builder).toFixed(1)}× the builder`);
} finally {
  await h.stop();
}
