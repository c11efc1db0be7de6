// Benchmark: a group round of 5 members streaming at once in Chromium against the fake device.
// Prints the animation-frame interval (p50/p95/max) and long tasks while the replies stream, next to
// one member streaming at the same total rate in the same run. A measurement: it asserts nothing.
//   node desktop/ui/chat/group/bench/group-round.bench.mjs [seconds]
import { defaultUiData } from '../../../../../testing/fake-device/src/services/ui.js';
import { groupDecide } from '../../../../../testing/fake-device/src/services/conversations.js';
import { Harness } from '../../../../../testing/e2e/harness.mjs';

const SECONDS = Number(process.argv[2] ?? 10);
const PER_MEMBER_RATE = 40;
const MEMBERS = ['m1', 'm2', 'm3', 'm4', 'm5'].map((id, i) => ({ id, name: `成员${i + 1}`, system_prompt: `你是第${i + 1}位成员` }));
const SESSION = { id: 'bench-group', agent_id: 'boss', title: '压测组' };
const TOPIC = { id: 'bench-topic', session_id: SESSION.id, title: '压测组' };

/** A member run: reasoning, one tool step, then `rate` deltas of 2–6 characters per second. */
function streaming(rate) {
  const gap = Math.round(1000 / rate);
  const steps = [
    { afterMs: 0, frame: { type: 'assistant.reasoning', text: '先理一下思路。' } },
    { afterMs: 5, frame: { type: 'tool.call', call: { id: 't1', name: 'web_search', skill_id: 'web_search', args: { query: '活动' } } } },
    { afterMs: 5, frame: { type: 'tool.result', result: { id: 't1', failed: false, data: { results: [] } } } },
  ];
  const pieces = ['方案', '第一步', '先做调研', '再出海报', '最后发布上线'];
  for (let i = 0; i < rate * SECONDS; i++) steps.push({ afterMs: gap, frame: { type: 'assistant.delta', text: pieces[i % pieces.length] } });
  steps.push({ afterMs: 5, frame: { type: 'done', finish: 'stop' } });
  return { match: { conv_includes: '#delegate#' }, steps };
}

async function measure(harness, members) {
  harness.fake.state.ui = { ...defaultUiData(), agents: [...defaultUiData().agents, ...MEMBERS], sessions: [SESSION], topics: [TOPIC], settings: { groups: { [SESSION.id]: { members: MEMBERS.map((m) => m.id) } } } };
  groupDecide(harness.fake.state).decisions = [{ action: 'delegateTasks', assignments: MEMBERS.slice(0, members).map((m) => ({ agentId: m.id, instruction: `${m.name}请出方案` })) }];
  harness.fake.chat.setScenario(streaming((PER_MEMBER_RATE * 5) / members));
  const { page } = await harness.open({
    beforeLoad: ({ context }) =>
      context.addInitScript(() => {
        window.__longTasks = [];
        new PerformanceObserver((list) => window.__longTasks.push(...list.getEntries().map((e) => e.duration))).observe({ type: 'longtask', buffered: true });
      }),
  });
  await page.locator('[data-testid="sidebar-search"]').click();
  await page.locator('[cmdk-item]:has-text("BOSS")').first().click();
  await page.locator('[data-testid="chat-input"]').fill('大家出方案');
  await page.locator('[data-testid="chat-input"]').press('Enter');
  await page.waitForFunction(() => document.body.innerText.includes('方案第一步'), undefined, { timeout: 30000 });
  const figures = await page.evaluate(async (seconds) => {
    window.__longTasks.length = 0;
    const gaps = [];
    let last = performance.now();
    const until = last + seconds * 1000 * 0.8;
    await new Promise((resolve) => {
      const tick = (now) => {
        gaps.push(now - last);
        last = now;
        if (now < until) requestAnimationFrame(tick);
        else resolve();
      };
      requestAnimationFrame(tick);
    });
    gaps.sort((a, b) => a - b);
    const at = (q) => gaps[Math.min(gaps.length - 1, Math.floor(q * gaps.length))];
    return { frames: gaps.length, p50: at(0.5), p95: at(0.95), max: gaps[gaps.length - 1], longTasks: window.__longTasks.length };
  }, SECONDS);
  await harness.endTest();
  return figures;
}

const harness = await Harness.start();
try {
  const line = (name, f) =>
    console.log(`${name}: frame interval p50 ${f.p50.toFixed(1)} ms, p95 ${f.p95.toFixed(1)} ms (target ≤ 16.7), max ${f.max.toFixed(1)} ms, ${f.frames} frames, long tasks ${f.longTasks}`);
  const group = await measure(harness, 5);
  const single = await measure(harness, 1);
  line('5 members streaming at once', group);
  line('1 member at the same total rate', single);
  console.log(`p95 ratio group / single: ${(group.p95 / single.p95).toFixed(2)}x`);
} finally {
  await harness.stop();
}
