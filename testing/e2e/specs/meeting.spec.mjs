// Meetings in Chromium: members without the chair make a meeting; the page follows the member runs
// the device announces and opens a batch's questions only once all its runs ended.
import assert from 'node:assert/strict';
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { waitFor } from '../harness.mjs';

const SESSION = { id: 'session-meet', agent_id: 'boss', title: '周会', created_at: '2026-12-10T01:00:00Z', updated_at: '2026-12-10T01:00:00Z' };
const TOPIC = { id: 'topic-meet', session_id: SESSION.id, title: '周会', created_at: '2026-12-10T01:00:00Z', updated_at: '2026-12-10T01:00:00Z' };
const AGENTS = [
  { id: 'writer', name: '文案' },
  { id: 'hidden', name: '内部助手', tags: { visibility: 'internal' } },
  { id: 'free', name: '调研员' },
];
const row = (agent_id, agent_name, role = 'member') => ({ agent_id, agent_name, role, joined_at: '2026-12-10T01:00:00Z' });
const ASK = { id: 'ask-1', questions: [{ question: '选哪个？', options: [{ label: '甲' }, { label: '乙' }] }] };

function useMeeting(h) {
  const ui = defaultUiData();
  h.fake.state.ui = {
    ...ui,
    agents: [...ui.agents, ...AGENTS],
    sessions: [SESSION],
    topics: [TOPIC],
    topicMembers: { [TOPIC.id]: [row('boss', '主管', 'chair'), row('image-designer', '图片设计师'), row('writer', '文案')] },
  };
}

async function openMeeting(h) {
  const opened = await h.open();
  const { page } = opened;
  await page.locator('[data-testid="sidebar-search"]').click();
  await page.locator('[cmdk-item]:has-text("BOSS")').first().click();
  await page.locator('[data-testid="members-button"]').waitFor();
  return opened;
}

const started = (conv, reply, agent, extra = {}) => ({ type: 'chat.run_started', conv_id: conv, topic_id: TOPIC.id, thread_id: '', reply_message_id: reply, agent_id: agent, started_at: '2026-12-10T02:00:00Z', trigger: 'boss_turn', meeting_run_id: 'mr-1', ...extra });
const stateOf = (h, id) => h.fake.state.messages.find((m) => m.id === id)?.meta?.interrupt_state;

export const tests = [
  {
    name: 'meeting: the chooser never offers BOSS, the own agent, members or hidden agents',
    async run(h) {
      useMeeting(h);
      const { page } = await openMeeting(h);
      await page.locator('[data-testid="members-button"]').click();
      const panel = page.locator('[data-testid="members-panel"]');
      await panel.getByText('会议成员（2）').waitFor();
      await panel.getByRole('button', { name: '添加成员' }).click();
      assert.deepEqual(await panel.locator('[data-testid="member-chooser"] button').allInnerTexts(), ['调研员']);
      await panel.locator('[data-testid="member-chooser"]').getByRole('button', { name: '调研员' }).click();
      await panel.getByText('会议成员（3）').waitFor();
      assert.ok(h.fake.state.ui.topicMembers[TOPIC.id].some((r) => r.agent_id === 'free'));
    },
  },
  {
    name: 'meeting: two announced runs of one batch are followed; their questions open after both end',
    async run(h) {
      useMeeting(h);
      const { page } = await openMeeting(h);
      h.fake.live.push(started('topic-meet#m1', 'reply-a', 'writer', { text: '我来写' }));
      h.fake.live.push(started('topic-meet#m2', 'reply-b', 'image-designer', { text: '我来画' }));
      await page.getByText('我来写').waitFor();
      await page.getByText('我来画').waitFor();
      for (const conv of ['topic-meet#m1', 'topic-meet#m2']) h.fake.live.push({ type: 'interrupt', conv_id: conv, topic_id: TOPIC.id, interrupt: ASK });
      h.fake.live.push({ type: 'done', conv_id: 'topic-meet#m1', topic_id: TOPIC.id, finish: 'interrupt' });
      await waitFor(() => stateOf(h, 'reply-a') === 'staged', { what: 'the first run saved with a staged question' });
      h.fake.live.push({ type: 'done', conv_id: 'topic-meet#m2', topic_id: TOPIC.id, finish: 'interrupt' });
      await waitFor(() => stateOf(h, 'reply-a') === 'active' && stateOf(h, 'reply-b') === 'active', { what: 'both questions open' });
    },
  },
  {
    name: 'meeting: a run started from an outside channel reloads the history first',
    async run(h) {
      useMeeting(h);
      const { page } = await openMeeting(h);
      h.fake.state.messages.push({ id: 'u-wechat', topic_id: TOPIC.id, thread_id: '', role: 'user', content: [{ type: 'text', text: '微信里的提问' }], created_at: '2026-12-10T01:59:00Z' });
      h.fake.live.push(started('topic-meet#c1', 'reply-c', 'writer', { trigger: 'channel', text: '收到' }));
      await page.getByText('微信里的提问').waitFor();
      await page.getByText('收到').waitFor();
    },
  },
];
