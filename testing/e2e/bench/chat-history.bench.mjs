// Prints how a 5,000-message conversation opens and scrolls in Chromium: the time from the
// history's arrival to the first drawn message, then frames per second and long tasks while the
// thread scrolls from top to bottom. A measurement, not a test: it prints and exits.
//   node testing/e2e/bench/chat-history.bench.mjs
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { Harness } from '../harness.mjs';

const COUNT = 5000;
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

const harness = await Harness.start();
try {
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
  const rows = await page.locator('[data-testid="chat-message"]').count();
  console.log(`messages: ${COUNT}, rows in the page: ${rows}`);
  console.log(`first screen after the history arrived: ${(arrival.firstRow - arrival.responseEnd).toFixed(1)} ms (target 100 ms)`);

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
