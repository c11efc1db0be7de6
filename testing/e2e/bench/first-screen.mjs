// Time from navigation to the first screen painted (sign-in, and the main layout with a stored
// session), in fresh browser contexts holding the brand a first start cached, against a bare page served from the same origin in the same
// run; also the entry chunk's size. Run: node testing/e2e/bench/first-screen.mjs [runs]
import { readFileSync, readdirSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { DIST_DIR, Harness } from '../harness.mjs';

const RUNS = Number(process.argv[2] ?? 15);
const BARE_PATH = '/__bare.html';

// Marks the moment the given element is first painted: found, then one frame later.
function markPaintOf(selector) {
  const found = () => document.querySelector(selector);
  const mark = () => requestAnimationFrame(() => (window.__paintedAt = performance.now()));
  new MutationObserver((_, observer) => {
    if (!found()) return;
    observer.disconnect();
    mark();
  }).observe(document, { childList: true, subtree: true });
}

async function paintTime(h, { path, selector, session, stored }) {
  const { page } = await h.open({
    session,
    path,
    beforeLoad: async ({ context }) => {
      await context.addInitScript(markPaintOf, selector);
      await context.addInitScript((entries) => entries.forEach(([key, value]) => localStorage.setItem(key, value)), stored);
      await context.route(`${h.web.url}${BARE_PATH}`, (route) =>
        route.fulfill({ contentType: 'text/html', body: '<!doctype html><html><body><main id="bare">ready</main></body></html>' }),
      );
    },
  });
  await page.waitForFunction(() => window.__paintedAt !== undefined, null, { timeout: 20000 });
  const at = await page.evaluate(() => window.__paintedAt);
  await h.endTest();
  return at;
}

/** The brand manifest a first start leaves behind: every later start begins with it. */
async function cachedBrand(h) {
  const { page } = await h.open({ session: false });
  await page.locator('[data-slot="sign-in"]').waitFor();
  const entries = await page.evaluate(() => Object.entries(localStorage).filter(([key]) => key.startsWith('oem.manifest::')));
  await h.endTest();
  return entries;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function measure(h, target) {
  const times = [];
  for (let i = 0; i < RUNS; i++) times.push(await paintTime(h, target));
  return median(times);
}

const h = await Harness.start();
try {
  const stored = await cachedBrand(h);
  const bare = await measure(h, { path: BARE_PATH, selector: '#bare', session: false, stored });
  const signIn = await measure(h, { path: '/index.html', selector: '[data-slot="sign-in"]', session: false, stored });
  const main = await measure(h, { path: '/index.html', selector: '[data-testid="main-layout"]', session: true, stored });
  const entry = readdirSync(`${DIST_DIR}/assets`).find((name) => /^index-.*\.js$/.test(name));
  const bytes = readFileSync(`${DIST_DIR}/assets/${entry}`);
  console.log(`first screen painted, median of ${RUNS} fresh contexts (ms):`);
  console.log(`  bare page          ${bare.toFixed(1)}`);
  console.log(`  sign-in            ${signIn.toFixed(1)}  (${(signIn / bare).toFixed(2)}× bare)`);
  console.log(`  main layout        ${main.toFixed(1)}  (${(main / bare).toFixed(2)}× bare)`);
  console.log(`entry chunk ${entry}: ${(bytes.length / 1024).toFixed(1)} kB, ${(gzipSync(bytes).length / 1024).toFixed(1)} kB gzipped`);
} finally {
  await h.stop();
}
