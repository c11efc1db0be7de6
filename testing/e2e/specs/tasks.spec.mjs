// The tasks tab in Chromium, in New York time against the fake device's task fixture for June 2024.
import assert from 'node:assert/strict';
import { taskData } from '@quillmar/fake-device/services/tasks.js';
import { waitFor } from '../harness.mjs';

const ZONE = 'America/New_York';
const JUNE = new Date('2024-06-12T16:00:00Z');

async function openTasks(h, options = {}) {
  const opened = await h.open({
    timezoneId: ZONE,
    beforeLoad: ({ page }) => page.clock.setFixedTime(JUNE),
    // room for exactly four lanes per week row
    viewport: { width: 1280, height: 880 },
    ...options,
  });
  const { page } = opened;
  await page.locator('[data-nav="tasks"]').click();
  await page.locator('[data-testid="task-calendar"]').waitFor({ state: 'visible' });
  await page.locator('[data-testid="calendar-bar"]').first().waitFor({ state: 'visible' });
  return opened;
}

const calls = (h, name) => taskData(h.fake.state).calls.filter((call) => call.name === name);

async function openInspector(page, name) {
  await page.locator('[data-testid="pending-plan"]', { hasText: name }).click();
  await page.locator('[data-testid="inspector-title"]', { hasText: name }).waitFor({ state: 'visible' });
}

async function openPage(page, name) {
  await openInspector(page, name);
  await page.getByRole('button', { name: '查看完整详情' }).click();
  await page.locator('[data-testid="task-page"]').waitFor({ state: 'visible' });
}

export const tests = [
  {
    name: 'tasks: the month view draws lanes, "+1" past four lanes, and no "›" at the month end',
    async run(h) {
      const { page } = await openTasks(h);
      assert.equal(await page.getByText('2024年6月').count() > 0, true);
      const capacity = await page.locator('[data-testid="week-row"]').first().getAttribute('data-capacity');
      assert.equal(capacity, '4', 'the viewport leaves room for four lanes');
      const lanes = await page.locator('[data-testid="calendar-bar"][data-plan^="o"]').evaluateAll((bars) => bars.map((bar) => [bar.dataset.plan, bar.dataset.lane]));
      assert.deepEqual(lanes.map(([, lane]) => lane).sort(), ['0', '1', '2', '3']);
      const more = page.locator('[data-testid="more-plans"]');
      assert.deepEqual(await more.allInnerTexts(), ['+1', '+1']);
      assert.equal(await more.first().getAttribute('aria-label'), '2024/06/12还有1个计划');
      await more.first().click();
      const list = page.locator('[data-testid="day-plan-list"]');
      assert.equal(await list.getByRole('button').count(), 5);
      await page.keyboard.press('Escape');
      await list.waitFor({ state: 'detached' });
      const end = page.locator('[data-testid="calendar-bar"][data-plan="month-end"]');
      assert.equal(await end.getAttribute('data-continues-after'), 'false');
      assert.ok(!(await end.innerText()).includes('›'));
    },
  },
  {
    name: 'tasks: a taller window keeps its measured lane capacity across month switches',
    async run(h) {
      const { page } = await openTasks(h, { viewport: { width: 1280, height: 1160 } });
      const capacity = () => page.locator('[data-testid="week-row"]').first().getAttribute('data-capacity');
      const measured = await capacity();
      assert.ok(Number(measured) > 4, `measured capacity ${measured}`);
      await page.getByRole('button', { name: '下一个月份' }).click();
      await page.getByText('2024年7月').first().waitFor();
      await page.getByRole('button', { name: '上一个月份' }).click();
      await page.getByText('2024年6月').first().waitFor();
      await waitFor(async () => (await capacity()) === measured);
    },
  },
  {
    name: 'tasks: a day entry at 07:15 is a 30-minute block whatever its zone suffix says',
    async run(h) {
      const { page } = await openTasks(h);
      await page.getByRole('button', { name: '打开2024/06/03日历' }).click();
      await page.getByText('当天任务时间轴').waitFor();
      const blocks = await page.locator('[data-testid="day-block"]').evaluateAll((nodes) => nodes.map((node) => [node.dataset.start, node.dataset.minutes]));
      assert.deepEqual(blocks, [
        ['07:15', '30'],
        ['07:15', '30'],
      ]);
      assert.equal(await page.locator('[data-testid="day-timeline"]').evaluate((node) => node.scrollTop), 7 * 64);
    },
  },
  {
    name: 'tasks: the pending panel lists only unscheduled plans; the inspector operation calls its endpoint',
    async run(h) {
      const { page } = await openTasks(h);
      const rows = await page.locator('[data-testid="pending-plan"]').allInnerTexts();
      assert.deepEqual(rows.map((row) => row.split('\n')[0]).sort(), ['季度复盘', '客户回访', '整理资料库'].sort());
      await openInspector(page, '季度复盘');
      await page.getByRole('tab', { name: '操作' }).click();
      await page.locator('[data-testid="inspector-operation"]', { hasText: '运行' }).click();
      await waitFor(() => calls(h, 'run').length === 1, { what: 'run' });
      await page.getByRole('button', { name: '关闭检查器' }).click();
      await openInspector(page, '客户回访');
      await page.getByRole('tab', { name: '操作' }).click();
      await page.locator('[data-testid="inspector-operation"]', { hasText: '暂停' }).click();
      await waitFor(() => calls(h, 'pause-tree').some((call) => call.id === 'plan-paused'), { what: 'pause tree' });
    },
  },
  {
    name: 'tasks: a task_waiting frame shows the question in the drawer and an option resumes with its value',
    async run(h) {
      const { page } = await openTasks(h);
      const bar = page.locator('[data-testid="calendar-bar"][data-plan="plan-launch"]');
      const box = await bar.boundingBox();
      await page.mouse.move(box.x + box.width * 0.75, box.y + box.height / 2);
      const preview = page.locator('[data-testid="day-preview"]');
      await preview.waitFor({ state: 'visible' });
      assert.match(await preview.innerText(), /2024\/06\/05 · 第2天/);
      const article = taskData(h.fake.state).tasks.find((task) => task.id === 'job-article');
      const question = JSON.parse(article.context_json).waiting_question;
      await waitFor(() => h.fake.live.push({ type: 'task_waiting', task_id: 'job-article', payload: { question } }) > 0, { what: 'live socket' });
      await preview.getByRole('button', { name: /撰写推文/ }).click();
      await page.getByRole('button', { name: '查看完整详情' }).click();
      const drawer = page.locator('[data-testid="waiting-box"]');
      await drawer.waitFor({ state: 'visible' });
      assert.match(await drawer.innerText(), /确认发布渠道/);
      assert.equal(await drawer.getByPlaceholder('输入回复…').count(), 1);
      await drawer.getByRole('button', { name: '公众号' }).click();
      await waitFor(() => calls(h, 'resume').length === 1, { what: 'resume' });
      assert.deepEqual(calls(h, 'resume')[0], { name: 'resume', id: 'job-article', body: { input: 'wechat' } });
    },
  },
  {
    name: 'tasks: dependencies order children A, C, B; a dependency is added and removed; a sub-task is created without running',
    async run(h) {
      const { page } = await openTasks(h);
      await openPage(page, '季度复盘');
      const subtasks = page.locator('[data-testid="subtasks"] li');
      await waitFor(async () => (await subtasks.allInnerTexts()).map((t) => t.split('\n')[0]).join() === 'A 收集数据,C 做图表,B 写报告', { what: 'dependency order' });
      // device times in Beijing time: a Z time, and a wall time at offset 0
      assert.match(await page.locator('[data-testid="queued-at"]').innerText(), /入队 6月2日 09:00/);
      await page.getByText('完成（有告警）').waitFor();
      assert.match(await page.locator('[data-testid="task-page"]').innerText(), /6月2日 11:20/);
      await page.getByPlaceholder('添加子任务…（Enter 创建，默认待办不自动执行）').fill('  D 发邮件 ');
      await page.keyboard.press('Enter');
      await waitFor(() => calls(h, 'create').length === 1, { what: 'create' });
      const created = calls(h, 'create')[0].body;
      assert.equal(created.input, 'D 发邮件');
      assert.equal(created.run, false);
      assert.equal(created.parent_id, 'task-deps');
      assert.equal(typeof created.user_id, 'string');
      // open C, add B as upstream, remove A
      await subtasks.filter({ hasText: 'C 做图表' }).getByRole('button').click();
      await page.locator('[data-testid="dependencies"]').getByText('A 收集数据').waitFor();
      await page.getByLabel('选择上游任务').selectOption({ label: 'D 发邮件' });
      await page.getByRole('button', { name: '依赖', exact: true }).click();
      await waitFor(() => calls(h, 'add-dep').length === 1, { what: 'add dependency' });
      await page.locator('[data-testid="dependency-row"]', { hasText: 'A 收集数据' }).getByRole('button', { name: '移除依赖' }).click();
      await waitFor(() => calls(h, 'remove-dep').some((call) => call.body.upstream === 'dep-a'), { what: 'remove dependency' });
    },
  },
  {
    name: 'tasks: the automation editor checks its inputs and saves daily 07:05 as cron with the Beijing zone',
    async run(h) {
      const { page } = await openTasks(h);
      await openPage(page, '季度复盘');
      const editor = page.locator('[data-testid="automation-editor"]');
      await editor.getByRole('button', { name: '单次' }).click();
      await editor.getByRole('button', { name: '保存自动化' }).click();
      assert.equal(await editor.locator('[data-testid="automation-error"]').innerText(), '请选择单次执行时间。');
      await editor.getByRole('button', { name: '周期' }).click();
      await editor.getByLabel('秒').fill('0');
      await editor.getByRole('button', { name: '保存自动化' }).click();
      assert.equal(await editor.locator('[data-testid="automation-error"]').innerText(), '请输入大于 0 的周期秒数。');
      await editor.getByRole('button', { name: '每日' }).click();
      await editor.getByLabel('时').fill('24');
      await editor.getByRole('button', { name: '保存自动化' }).click();
      assert.equal(await editor.locator('[data-testid="automation-error"]').innerText(), '请输入有效的小时和分钟。');
      await editor.getByLabel('时').fill('7');
      await editor.getByLabel('分').fill('05');
      await editor.getByRole('button', { name: '保存自动化' }).click();
      await waitFor(() => calls(h, 'update').length === 1, { what: 'save' });
      assert.deepEqual(calls(h, 'update')[0].body, {
        automation_mode: 'schedule',
        schedule_cron: '5 7 * * *',
        schedule_at: '',
        schedule_tz: 'Asia/Shanghai',
        heartbeat_interval_s: 0,
        heartbeat_timeout_s: 0,
      });
    },
  },
  {
    name: 'tasks: batch deletion on the board reports the device count',
    async run(h) {
      const { page } = await openTasks(h);
      await page.getByRole('tab', { name: '任务看板' }).click();
      await page.getByRole('button', { name: '本月' }).click();
      const cards = page.locator('[data-testid="board-card"]');
      await cards.first().waitFor();
      await cards.filter({ hasText: '新品发布计划' }).getByRole('checkbox').check();
      await page.getByRole('button', { name: '批量删除任务' }).click();
      const dialog = page.getByRole('dialog', { name: '批量删除任务' });
      assert.match(await dialog.innerText(), /确定删除已选中的 1 个顶级任务吗？/);
      await dialog.getByRole('button', { name: '删除', exact: true }).click();
      await page.getByText('已删除 1 个顶级任务。').waitFor();
      assert.deepEqual(calls(h, 'batch-delete')[0].body, { ids: ['plan-launch'] });
    },
  },
  {
    name: 'tasks: "新建任务" reuses the supervisor conversation without messages and lands on the chat tab',
    async run(h) {
      const { page } = await openTasks(h);
      h.fake.state.ui.sessions = [{ id: 'boss-s1', agent_id: 'boss', title: '主管', updated_at: '2024-06-10T00:00:00Z' }];
      h.fake.state.ui.topics = [{ id: 't1', session_id: 'boss-s1', message_count: 0 }];
      await page.getByRole('button', { name: '新建任务' }).click();
      await page.locator('[data-screen="chat"]').waitFor({ state: 'visible' });
      assert.equal(h.fake.requests().filter((r) => r.method === 'POST' && r.path === '/api/sessions').length, 0);
    },
  },
];
