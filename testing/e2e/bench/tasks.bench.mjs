// Tasks tab figures, printed rather than asserted: the month view with 2,000 day entries against the
// empty month, and a descendant tree of 10,000 tasks (rendered rows and frame times while scrolling).
// Run: node testing/e2e/bench/tasks.bench.mjs
import { taskData } from '@quillmar/fake-device/services/tasks.js';
import { Harness } from '../harness.mjs';
import { percentile } from './frames.mjs';

const RUNS = 15;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/** 200 plans × 10 days of June 2024: 2,000 day entries. */
function busyCalendar() {
  return Array.from({ length: 200 }, (_, plan) => ({
    id: `bench-${plan}`,
    name: `压测计划${plan}`,
    status: ['running', 'queued', 'done', 'failed', 'paused'][plan % 5],
    sub_plans: Array.from({ length: 10 }, (_, day) => ({
      expected_execution_at: `2024-06-${String(((plan + day * 3) % 30) + 1).padStart(2, '0')}T09:00:00`,
      parent_task_id: `bench-${plan}`,
      status: ['done', 'running', 'queued'][day % 3],
    })),
  }));
}

const tenThousand = () =>
  Array.from({ length: 10000 }, (_, index) => ({ id: `leaf-${index}`, name: `子任务 ${index}`, kind: 'job', status: 'queued', parent_task_id: 'bench-big', sort_order: index }));

/** Clicks a month arrow and waits, frame by frame, until the month is drawn and painted; returns milliseconds. */
function timeMonthSwitch(page, label, busy) {
  return page.evaluate(
    ({ label, busy }) =>
      new Promise((resolve) => {
        const t0 = performance.now();
        document.querySelector(`[aria-label="${label}"]`).click();
        const drawn = () => {
          const loading = [...document.querySelectorAll('[data-testid="month-view"] div')].some((node) => node.textContent === '加载中…');
          const more = document.querySelectorAll('[data-testid="more-plans"]').length;
          return !loading && (busy ? more > 0 : document.querySelectorAll('[data-testid="calendar-bar"]').length === 0);
        };
        // a frame callback runs before that frame's style, layout and paint: the time is taken in
        // the task after it, so the drawing of the month is counted
        const afterFrame = () => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => resolve(performance.now() - t0);
          channel.port2.postMessage(0);
        };
        const check = () => (drawn() ? afterFrame() : requestAnimationFrame(check));
        requestAnimationFrame(check);
      }),
    { label, busy },
  );
}

const h = await Harness.start();
try {
  taskData(h.fake.state).calendar = busyCalendar();
  taskData(h.fake.state).tasks.push({ id: 'bench-big', name: '万级子任务', kind: 'job', status: 'queued' });
  h.fake.script({ method: 'GET', target: '/api/tasks?parent_id=bench-big&limit=500', reply: { json: tenThousand() }, times: 1000 });
  const { page } = await h.open({
    timezoneId: 'America/New_York',
    viewport: { width: 1280, height: 880 },
    beforeLoad: ({ page: p }) => p.clock.setFixedTime(new Date('2024-06-12T16:00:00Z')),
  });
  await page.locator('[data-nav="tasks"]').click();
  await page.locator('[data-testid="more-plans"]').first().waitFor();

  const empty = [];
  const busy = [];
  for (let run = 0; run < RUNS; run++) {
    empty.push(await timeMonthSwitch(page, '下一个月份', false));
    busy.push(await timeMonthSwitch(page, '上一个月份', true));
  }
  // after the first round both months come from the query cache, so the medians measure drawing
  console.log(`month view, empty month:        median ${median(empty).toFixed(1)} ms`);
  console.log(`month view, 2,000 day entries:  median ${median(busy).toFixed(1)} ms (over empty: ${(median(busy) - median(empty)).toFixed(1)} ms; goal 100 ms)`);

  await page.locator('[data-testid="pending-plan"]', { hasText: '万级子任务' }).click();
  const tree = page.locator('[data-testid="subtask-tree"]');
  const loadStart = Date.now();
  await page.locator('[data-testid="subtask-row"]').first().waitFor({ timeout: 180000 });
  console.log(`descendant tree of 10,000: loaded in ${Date.now() - loadStart} ms (one child list per task)`);
  const frames = await tree.evaluate(
    (node) =>
      new Promise((resolve) => {
        const times = [];
        let last = performance.now();
        let rowsSeen = 0;
        const step = () => {
          const now = performance.now();
          times.push(now - last);
          last = now;
          rowsSeen = Math.max(rowsSeen, node.querySelectorAll('[data-testid="subtask-row"]').length);
          node.scrollTop += 400;
          if (node.scrollTop + node.clientHeight >= node.scrollHeight - 1 || times.length > 2000) resolve({ times: times.slice(1), rowsSeen, total: node.scrollHeight });
          else requestAnimationFrame(step);
        };
        requestAnimationFrame(step);
      }),
  );
  console.log(`descendant tree of 10,000: at most ${frames.rowsSeen} rows in the page, list height ${frames.total} px`);
  console.log(`scroll frames: ${frames.times.length}, median ${median(frames.times).toFixed(1)} ms, p95 ${percentile(frames.times, 0.95).toFixed(1)} ms`);
  await h.endTest();
} finally {
  await h.stop();
}
