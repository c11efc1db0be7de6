// App bridge benchmark: time from opening an installed app to its first bridge answer, and bridge
// calls per second, each against plain frame messages answered without the dispatcher.
// Prints figures; it is no test and asserts nothing.
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { defaultAppsData, scenarioApps } from '@quillmar/fake-device/services/apps.js';
import { Harness, waitFor } from '../harness.mjs';

const ROUNDS = 5;
const CALLS = 2000;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function benchApps() {
  const probe = scenarioApps().find((app) => app.id === 'testapp');
  return [{ ...probe, id: 'benchapp', name: '基准应用', manifest: { ...probe.manifest, entry_url: '/app/benchapp/#bench' } }];
}

async function openToFirstAnswer(h) {
  h.fake.state.ui = { ...defaultUiData(), installedApps: benchApps() };
  h.fake.state.appsArea = defaultAppsData();
  h.fake.state.homeMarket = { apps: [], installs: [] };
  const { page } = await h.open();
  await page.locator('[data-testid="main-layout"]').waitFor();
  await page.locator('[data-nav="apps"]').click();
  const tile = page.getByRole('button', { name: '打开基准应用' });
  await tile.waitFor();
  const started = await page.evaluate(() => new Promise((resolve) => {
    document.querySelector('[aria-label="打开基准应用"]').addEventListener('click', () => resolve(performance.timeOrigin + performance.now()), { once: true });
    document.querySelector('[aria-label="打开基准应用"]').click();
  }));
  const frame = await waitFor(() => page.frames().find((f) => f.url().includes('/app/benchapp/')), { what: 'frame' });
  const answered = await waitFor(() => frame.evaluate(() => window.firstAnswerAt).catch(() => undefined), { what: 'first answer', interval: 5 });

  // baseline: the same page in a plain frame whose parent only echoes
  const plain = await page.evaluate((url) => new Promise((resolve) => {
    window.addEventListener('message', (event) => {
      if (event.data?.__plain) event.source.postMessage({ __plainEcho: true }, '*');
    });
    const started = performance.timeOrigin + performance.now();
    const element = document.createElement('iframe');
    element.sandbox = 'allow-scripts';
    element.src = url.replace('#bench', '#plain');
    element.style.display = 'none';
    document.body.append(element);
    resolve(started);
  }), frame.url());
  const plainFrame = await waitFor(() => page.frames().find((f) => f.url().endsWith('#plain')), { what: 'plain frame' });
  const plainAnswered = await waitFor(() => plainFrame.evaluate(() => window.firstAnswerAt).catch(() => undefined), { what: 'plain answer', interval: 5 });
  await h.endTest();
  return { bridge: answered - started, plain: plainAnswered - plain };
}

async function callsPerSecond(h) {
  h.fake.state.ui = { ...defaultUiData(), installedApps: benchApps() };
  h.fake.state.appsArea = defaultAppsData();
  h.fake.state.homeMarket = { apps: [], installs: [] };
  const { page } = await h.open();
  await page.locator('[data-testid="main-layout"]').waitFor();
  await page.locator('[data-nav="apps"]').click();
  await page.getByRole('button', { name: '打开基准应用' }).click();
  const frame = await waitFor(() => page.frames().find((f) => f.url().includes('/app/benchapp/')), { what: 'frame' });
  await waitFor(() => frame.evaluate(() => window.firstAnswerAt).catch(() => undefined), { what: 'ready' });
  await page.evaluate(() => window.addEventListener('message', (event) => {
    if (event.data?.__plainCall) event.source.postMessage({ __plainReply: event.data.__plainCall }, '*');
  }));
  // "ping" is no bridge method: the dispatcher answers it at once, without the network
  const run = (plain) => frame.evaluate(([count, isPlain]) => new Promise((resolve) => {
    let replies = 0;
    const seen = new Set();
    const started = performance.now();
    window.addEventListener('message', function onMessage(event) {
      const id = isPlain ? event.data?.__plainReply : event.data?.__bridge && event.data.id;
      if (!id || seen.has(id)) return;
      seen.add(id);
      replies += 1;
      if (replies === count) {
        window.removeEventListener('message', onMessage);
        resolve({ ms: performance.now() - started, replies });
      }
    });
    for (let i = 0; i < count; i++) {
      const id = `b${i}`;
      window.parent.postMessage(isPlain ? { __plainCall: id } : { __bridge: true, id, method: 'ping', params: {} }, '*');
    }
    setTimeout(() => resolve({ ms: performance.now() - started, replies }), 20000);
  }), [CALLS, plain]);
  const bridge = await run(false);
  const baseline = await run(true);
  await h.endTest();
  return { bridge, baseline };
}

const h = await Harness.start();
try {
  const opens = [];
  for (let i = 0; i < ROUNDS; i++) opens.push(await openToFirstAnswer(h));
  const bridgeOpen = median(opens.map((o) => o.bridge));
  const plainOpen = median(opens.map((o) => o.plain));
  console.log(`open to first bridge answer: median ${bridgeOpen.toFixed(1)} ms (target ≤ 300 ms); plain frame echo ${plainOpen.toFixed(1)} ms; ratio ${(bridgeOpen / plainOpen).toFixed(2)}`);
  const { bridge, baseline } = await callsPerSecond(h);
  const rate = (r) => (r.replies / r.ms) * 1000;
  console.log(`bridge calls: ${bridge.replies}/${CALLS} replies in ${bridge.ms.toFixed(1)} ms = ${rate(bridge).toFixed(0)} calls/s (target ≥ 1000, no drops); dropped ${CALLS - bridge.replies}`);
  console.log(`plain messages: ${baseline.replies}/${CALLS} replies in ${baseline.ms.toFixed(1)} ms = ${rate(baseline).toFixed(0)} /s; ratio ${(rate(baseline) / rate(bridge)).toFixed(2)}`);
} finally {
  await h.stop();
}
