// Prints how a 5,000-message conversation opens and scrolls in Chromium: the time from the
// history's arrival to the first drawn message (each of `runs` fresh pages, and their median), then
// frames per second and long tasks while the thread of the last one scrolls from top to bottom.
// A measurement, not a test: it prints and exits.
//   node testing/e2e/bench/chat-history.bench.mjs [runs]
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { Harness } from '../harness.mjs';

const COUNT = 5000;
const RUNS = Math.max(1, Number(process.argv[2] ?? 5));
const SESSION = { id: 'bench-session', agent_id: 'image-designer', title: '图片设计师' };

function history() {
  const start = Date.parse('2026-12-01T00:00:00Z');
  return Array.from({ length: COUNT }, (_, i) => ({
    id: `bench-${i}`,
    topic_id: 'bench-topic',
    thread_id: '',
    role: i % 2 ? 'assistant' : 'user',
    content: [{ type: 'text', text: `第 ${i} 条消息。`.repeat(1 + (i % 7)) }],
    created_at: new Date(start + i * 1000).toISOString(),
  }));
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/** Opens the conversation in a fresh page (the fake seeded again: a finished page resets it); returns the page and the first screen's time after the history arrived. */
async function openHistory(harness) {
  harness.fake.state.ui = { ...defaultUiData(), sessions: [SESSION], topics: [{ id: 'bench-topic', session_id: SESSION.id, title: '长对话' }] };
  harness.fake.state.messages.push(...history());
  const { page } = await harness.open({
    beforeLoad: ({ context }) =>
      context.addInitScript(() => {
        // the moment the first message row is drawn
        new MutationObserver((_, observer) => {
          if (!document.querySelector('[data-testid="chat-message"]')) return;
          window.__firstRowAt = performance.now();
          observer.disconnect();
        }).observe(document, { childList: true, subtree: true });
        window.__longTasks = [];
        new PerformanceObserver((list) => window.__longTasks.push(...list.getEntries().map((e) => e.duration))).observe({ type: 'longtask', buffered: true });
      }),
  });
  await page.locator('[data-testid="sidebar-search"]').click();
  await page.locator('[cmdk-item]:has-text("图片设计师")').first().click();
  await page.locator('[data-testid="chat-message"]').first().waitFor({ timeout: 30000 });
  const arrival = await page.evaluate(() => {
    const entry = performance.getEntriesByType('resource').find((e) => /\/api\/messages\?/.test(e.name));
    return { responseEnd: entry?.responseEnd ?? NaN, firstRow: window.__firstRowAt };
  });
  return { page, ms: arrival.firstRow - arrival.responseEnd };
}

const harness = await Harness.start();
try {
  const times = [];
  let page;
  for (let run = 0; run < RUNS; run++) {
    if (page) await harness.endTest();
    const opened = await openHistory(harness);
    page = opened.page;
    times.push(opened.ms);
  }
  const rows = await page.locator('[data-testid="chat-message"]').count();
  console.log(`messages: ${COUNT}, rows in the page: ${rows}`);
  console.log(`first screen after the history arrived: ${times.map((ms) => ms.toFixed(1)).join(', ')} ms`);
  console.log(`median of ${RUNS}: ${median(times).toFixed(1)} ms (target 100 ms)`);

  const scrolling = await page.evaluate(async () => {
    const thread = document.querySelector('[data-testid="chat-thread"]');
    window.__longTasks.length = 0;
    thread.scrollTop = 0;
    let frames = 0;
    const started = performance.now();
    await new Promise((resolve) => {
      const step = () => {
        frames++;
        thread.scrollTop += 400;
        if (performance.now() - started > 4000 || thread.scrollTop + thread.clientHeight >= thread.scrollHeight) resolve();
        else requestAnimationFrame(step);
      };
      requestAnimationFrame(step);
    });
    const seconds = (performance.now() - started) / 1000;
    return { fps: frames / seconds, seconds, longTasks: window.__longTasks.length, longest: Math.max(0, ...window.__longTasks) };
  });
  console.log(`scrolling: ${scrolling.fps.toFixed(1)} frames/s over ${scrolling.seconds.toFixed(1)} s, long tasks ${scrolling.longTasks} (longest ${scrolling.longest.toFixed(0)} ms)`);
} finally {
  await harness.endTest();
  await harness.stop();
}
