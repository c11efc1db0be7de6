// Prints how the chat screen draws a reply streamed at about 1,000 text deltas a second for 20 s
// (prose, lists, a code block and a table arriving row by row) in Chromium: frame times and long
// tasks while streaming, next to the same screen idle in the same run. A measurement, not a test.
//   npm run build -w @quillmar/ui && node desktop/ui/chat/view/bench/stream.bench.mjs [seconds]
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { Harness, waitFor } from '../../../../../testing/e2e/harness.mjs';

const SECONDS = Number(process.argv[2] ?? 20);
const RATE = 1000;
const BASELINE_MS = 3000;
const SESSION = { id: 'bench-session', agent_id: 'image-designer', title: '图片设计师' };

const SECTION = [
  '## 第 {n} 部分：推广节奏\n\n',
  '这一部分说明投放的节奏和预算，先看整体思路，再看执行细节。我们会在每个阶段复盘数据，**及时调整**投放策略。\n\n',
  '- 第一周：小范围测试素材\n- 第二周：放大表现好的素材\n- 第三周：复盘并沉淀方法\n\n',
  '```python\ndef budget(days, daily):\n    return days * daily\n\nprint(budget(7, 3000))\n```\n\n',
  '| 渠道 | 预算 | 周期 |\n|---|---|---|\n',
  '| 信息流 | 3 万 | 7 天 |\n',
  '| 搜索 | 2 万 | 7 天 |\n',
  '| 社群 | 1 万 | 14 天 |\n\n',
];

/** The reply cut into deltas of a few characters, the way a model streams. */
function deltas(count) {
  const out = [];
  for (let n = 1; out.length < count; n++) {
    const text = SECTION.join('').replace('{n}', String(n));
    for (let at = 0; at < text.length && out.length < count; at += 4) out.push(text.slice(at, at + 4));
  }
  return out;
}

// Timers below a few milliseconds are not kept: the deltas go out in bursts of ten.
const BURST = 10;

function scenario(input, count) {
  const steps = [{ afterMs: 0, frame: { type: 'heartbeat' } }];
  const all = deltas(count);
  for (let at = 0; at < all.length; at += BURST) steps.push({ afterMs: (1000 / RATE) * BURST, frames: all.slice(at, at + BURST).map((text) => ({ type: 'assistant.delta', text })) });
  steps.push({ afterMs: 1, frame: { type: 'done', finish: 'stop', usage: { prompt_tokens: 10, completion_tokens: count, total_tokens: count + 10 } } });
  return { match: { input }, steps };
}

const percentile = (values, p) => {
  if (values.length === 0) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
};

function report(label, { frames, longTasks, ms }) {
  const longest = Math.max(0, ...longTasks);
  console.log(
    `${label.padEnd(10)} ${(ms / 1000).toFixed(1)} s, ${frames.length} frames: p50 ${percentile(frames, 50).toFixed(1)} ms, p95 ${percentile(frames, 95).toFixed(1)} ms, max ${Math.max(...frames).toFixed(1)} ms; long tasks ${longTasks.length} (longest ${longest.toFixed(0)} ms)`,
  );
}

const harness = await Harness.start();
try {
  harness.fake.state.ui = { ...defaultUiData(), sessions: [SESSION], topics: [{ id: 'bench-topic', session_id: SESSION.id, title: '流式回复' }] };
  harness.fake.state.chat.scenarios.push(scenario('压测流式回复', SECONDS * RATE));
  let received = 0;
  let done = false;
  const { page } = await harness.open({
    beforeLoad: ({ page: opened, context }) => {
      opened.on('websocket', (socket) =>
        socket.on('framereceived', ({ payload }) => {
          const text = String(payload);
          if (text.includes('"assistant.delta"')) received += 1;
          if (text.includes('"type":"done"')) done = true;
        }),
      );
      return context.addInitScript(() => {
        // every frame's length and every long task, kept while a window is open
        const record = { on: false, frames: [], longTasks: [] };
        window.__record = record;
        let last = 0;
        const loop = (now) => {
          if (record.on && last) record.frames.push(now - last);
          last = now;
          requestAnimationFrame(loop);
        };
        requestAnimationFrame(loop);
        new PerformanceObserver((list) => record.on && record.longTasks.push(...list.getEntries().map((entry) => entry.duration))).observe({ type: 'longtask' });
      });
    },
  });
  await page.locator('[data-testid="sidebar-search"]').click();
  await page.locator('[cmdk-item]:has-text("图片设计师")').first().click();
  await page.locator('[data-testid="chat-input"]').waitFor({ timeout: 30000 });

  const window_ = async (during) => {
    await page.evaluate(() => Object.assign(window.__record, { on: true, frames: [], longTasks: [], started: performance.now() }));
    await during();
    return page.evaluate(() => {
      const record = window.__record;
      record.on = false;
      return { frames: record.frames, longTasks: record.longTasks, ms: performance.now() - record.started };
    });
  };

  const idle = await window_(() => page.waitForTimeout(BASELINE_MS));
  const streaming = await window_(async () => {
    await page.locator('[data-testid="chat-input"]').fill('压测流式回复');
    await page.locator('[data-testid="chat-input"]').press('Enter');
    const reply = page.locator('[data-testid="chat-message"][data-role="assistant"]').last();
    await waitFor(() => done, { timeout: (SECONDS + 60) * 1000, interval: 100, what: 'the end of the run' });
    // the finished reply shows its usage line
    await reply.locator('text=已完成').first().waitFor({ timeout: 30000 });
  });

  console.log(`deltas: ${received} received over ${(streaming.ms / 1000).toFixed(1)} s (${Math.round(received / (streaming.ms / 1000))}/s; target ${RATE}/s for ${SECONDS} s)`);
  report('idle', idle);
  report('streaming', streaming);
  console.log('targets while streaming: frame time p95 <= 16.7 ms, no long task over 50 ms');
} finally {
  await harness.endTest();
  await harness.stop();
}
