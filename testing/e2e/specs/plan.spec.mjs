// The chat's plan card in Chromium against the fake's five-day plan tree.
import assert from 'node:assert/strict';
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { chatPlanTasks, taskData } from '@quillmar/fake-device/services/tasks.js';
import { waitFor } from '../harness.mjs';

const SESSION = { id: 'session-plan', agent_id: 'image-designer', title: '图片设计师', created_at: '2026-12-10T00:00:00Z', updated_at: '2026-12-10T00:00:00Z' };
const TOPIC = { id: 'topic-plan', session_id: SESSION.id, title: '周末活动', created_at: '2026-12-10T00:00:00Z', updated_at: '2026-12-10T00:00:00Z' };
const NOW = new Date('2026-12-19T02:00:00Z');

function usePlan(h) {
  h.fake.state.ui = { ...defaultUiData(), sessions: [SESSION], topics: [TOPIC] };
  taskData(h.fake.state).tasks.push(...chatPlanTasks(TOPIC.id));
  return taskData(h.fake.state);
}

async function openChat(h, shown = '[data-testid="plan-card"]') {
  const opened = await h.open({ beforeLoad: ({ page }) => page.clock.setFixedTime(NOW) });
  const { page } = opened;
  await page.locator('[data-testid="sidebar-search"]').click();
  await page.locator('[cmdk-item]:has-text("图片设计师")').first().click();
  await page.locator(shown).waitFor({ state: 'visible' });
  return opened;
}

const calls = (store, name) => store.calls.filter((c) => c.name === name);

export const tests = [
  {
    name: 'plan: day 2 is current with later days folded; steps read their states',
    async run(h) {
      usePlan(h);
      const { page } = await openChat(h);
      const card = page.locator('[data-testid="plan-card"]');
      assert.equal(await card.locator('[data-testid="plan-kicker"]').innerText(), '第2天 · 等你回复');
      assert.equal(await card.getAttribute('aria-label'), 'radu进度：周末活动计划');
      assert.equal(await card.locator('[data-testid="plan-status"]').innerText(), '「确认发布渠道」需要你定，我先去做「写推文」');
      assert.deepEqual(await card.locator('[data-testid="plan-later"] summary').allInnerTexts(), ['第3天 · 明天 09:30 · 1 项', '第4—5天 · 1 项']);
      await card.getByText('图片设计师 · 重试 2/3').waitFor();
      await card.getByText('查看结果 · 有告警').waitFor();
      await card.getByText('下一个').waitFor();
      await card.getByText('确认发布渠道 · 其他步骤先跑着').waitFor();
    },
  },
  {
    name: 'plan: progress is typed from task_progress; an option answers through resume',
    async run(h) {
      const store = usePlan(h);
      const { page } = await openChat(h);
      h.fake.live.push({ type: 'task_progress', task_id: 'cp-b2', payload: { message: 'tool: image_generate' } });
      await waitFor(async () => (await page.locator('[data-testid="plan-progress"]').innerText()).includes('正在生成图片'), { what: 'the typed progress' });
      await page.getByRole('button', { name: '公众号' }).click();
      await waitFor(() => calls(store, 'resume').length === 1, { what: 'the answer' });
      assert.deepEqual(calls(store, 'resume')[0], { name: 'resume', id: 'cp-b3', body: { input: 'wechat' } });
    },
  },
  {
    name: 'plan: a balance failure offers "去充值", opening the settings',
    async run(h) {
      usePlan(h);
      const { page } = await openChat(h);
      await page.getByRole('button', { name: '去充值' }).click();
      await page.locator('[data-testid="plan-card"]').waitFor({ state: 'detached' });
    },
  },
  {
    name: 'plan: retry, then pause and continue the whole plan',
    async run(h) {
      const store = usePlan(h);
      const { page } = await openChat(h);
      await page.getByRole('button', { name: '重试', exact: true }).click();
      await waitFor(() => calls(store, 'retry').length === 1, { what: 'retry' });
      await page.getByRole('button', { name: '暂停', exact: true }).click();
      await waitFor(() => calls(store, 'pause-tree').length === 1, { what: 'pause' });
      await page.locator('[data-testid="plan-card"][data-phase="paused"]').waitFor();
      assert.equal(await page.locator('[data-testid="plan-kicker"]').innerText(), '第2天 · 已暂停');
      assert.equal(await page.locator('[data-testid="plan-status"]').innerText(), '已暂停，后面几天的定时也一起停住了');
      await page.getByRole('button', { name: '继续', exact: true }).click();
      await waitFor(() => calls(store, 'resume-tree').length === 1, { what: 'continue' });
    },
  },
  {
    name: 'plan: a user message after the plan docks it into the chip; the dismissed hint stays dismissed',
    async run(h) {
      usePlan(h);
      h.fake.state.messages.push({ id: 'u-late', topic_id: TOPIC.id, thread_id: '', role: 'user', content: [{ type: 'text', text: '换个话题' }], created_at: '2026-12-11T00:00:00Z' });
      const { page } = await openChat(h, '[data-testid="plan-chip"]');
      const chip = page.locator('[data-testid="plan-chip"]');
      await chip.waitFor();
      assert.equal(await chip.innerText(), '计划 1/5');
      assert.equal(await chip.getAttribute('title'), 'radu：周末活动计划');
      await chip.click();
      await page.getByRole('dialog', { name: 'radu进度' }).waitFor();
      await page.keyboard.press('Escape');
      await page.getByRole('dialog', { name: 'radu进度' }).waitFor({ state: 'detached' });
      await page.getByText('本对话已有radu，聊其它事情建议新建对话').waitFor();
      await page.getByRole('button', { name: '关闭提示' }).click();
      await page.reload();
      await page.locator('[data-testid="sidebar-search"]').click();
      await page.locator('[cmdk-item]:has-text("图片设计师")').first().click();
      await chip.waitFor();
      assert.equal(await page.locator('[data-testid="plan-hint"]').count(), 0);
    },
  },
];
