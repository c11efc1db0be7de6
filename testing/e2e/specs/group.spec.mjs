// Group chats in Chromium: the page plays the supervisor, asking the fake's decision service who
// acts and running members on their own conversation ids.
import assert from 'node:assert/strict';
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { groupDecide } from '@quillmar/fake-device/services/conversations.js';
import { waitFor } from '../harness.mjs';

const SESSION = { id: 'session-group', agent_id: 'boss', title: '周末活动组', created_at: '2026-12-10T01:00:00Z', updated_at: '2026-12-10T01:00:00Z' };
const TOPIC = { id: 'topic-group', session_id: SESSION.id, title: '周末活动组', created_at: '2026-12-10T01:00:00Z', updated_at: '2026-12-10T01:00:00Z' };
const WRITER = { id: 'writer', name: '文案', system_prompt: '你是文案高手', tags: { category: 'digital-employee' } };

function useGroup(h, moderator = { enabled: true }) {
  const ui = defaultUiData();
  h.fake.state.ui = { ...ui, agents: [...ui.agents, WRITER], sessions: [SESSION], topics: [TOPIC], settings: { groups: { [SESSION.id]: { members: ['image-designer', 'writer'], moderator } } } };
  return groupDecide(h.fake.state);
}

async function showGroup(page) {
  await page.locator('[data-testid="sidebar-search"]').click();
  await page.locator('[cmdk-item]:has-text("BOSS")').first().click();
  await page.locator('[data-testid="chat-screen"]').waitFor({ state: 'visible' });
}

async function openGroup(h, options) {
  const opened = await h.open(options);
  await showGroup(opened.page);
  return opened;
}

async function send(page, text) {
  await page.locator('[data-testid="chat-input"]').fill(text);
  await page.locator('[data-testid="chat-input"]').press('Enter');
}

const chatFrames = (h) => h.fake.live.received.filter((f) => f.type === 'chat');

const memberPrompt = (name, names, persona) =>
  `你正在一个多助理群聊中，你就是「${name}」本人。群成员：${names}。请只以「${name}」的身份发言，用「我」指代自己，不要用「${name}」这个称呼说自己，也不要把自己当成另一位成员（如「交给${name}」「调取给${name}使用」）；结合上文自然、简洁地回应；不要复述他人原话，不要在开头加自己的名字或冒号。\n当你需要用户在多个方案间选择、或需要用户明确确认/拍板（如“是否确认发布”“选哪个封面/账号”），**必须调用 ask_user 以卡片形式给出可点选的 options 让用户点选**，不要用纯文本罗列“请回复 1/2/3”。只有真正需要用户拍板的关键节点才用；能默认推进的就直接推进。\n\n# 你的人设\n${persona}`;

const settingPuts = (h) => h.fake.requests().filter((r) => r.method === 'PUT' && r.path === '/api/settings').map((r) => JSON.parse(r.body));

export const tests = [
  {
    name: 'group: the panel adds, creates and removes members, keeping the moderator',
    async run(h) {
      useGroup(h, { enabled: true, model: 'm-x' });
      h.fake.state.ui.agents.push({ id: 'researcher', name: '调研员' });
      const { page } = await openGroup(h);
      await page.locator('[data-testid="members-button"]').click();
      const panel = page.locator('[data-testid="members-panel"]');
      await panel.getByText('群组成员（2）').waitFor();
      await panel.getByRole('button', { name: '添加组员' }).click();
      await panel.locator('[data-testid="member-chooser"]').getByRole('button', { name: '调研员' }).click();
      await panel.getByText('群组成员（3）').waitFor();
      assert.deepEqual(settingPuts(h)[0], { scope: 'global', key: 'groups', value: { [SESSION.id]: { members: ['image-designer', 'writer', 'researcher'], moderator: { enabled: true, model: 'm-x' } } } });
      await panel.getByRole('button', { name: '新建成员' }).click();
      await panel.getByPlaceholder('成员名字,如「产品策划」').fill(' 产品策划 ');
      await panel.getByPlaceholder('人设 / 角色定位(system prompt),如「你是资深产品经理,擅长定位与卖点提炼,发言聚焦商业可行性。」').fill('你是产品经理');
      await panel.getByRole('button', { name: '创建并加入' }).click();
      await panel.getByText('群组成员（4）').waitFor();
      const created = h.fake.state.ui.agents.find((a) => a.name === '产品策划');
      assert.equal(created.system_prompt, '你是产品经理');
      assert.deepEqual(h.fake.state.ui.settings.groups[SESSION.id].members, ['image-designer', 'writer', 'researcher', created.id]);
      await panel.locator('[data-testid="member-row"]', { hasText: '文案' }).hover();
      await panel.locator('[data-testid="member-row"]', { hasText: '文案' }).getByRole('button', { name: '移出群组' }).click();
      await panel.getByText('群组成员（3）').waitFor();
      assert.deepEqual(h.fake.state.ui.settings.groups[SESSION.id], { members: ['image-designer', 'researcher', created.id], moderator: { enabled: true, model: 'm-x' } });
    },
  },
  {
    name: 'group: a "speak" decision runs the member with its prompt, then the next round concludes',
    async run(h) {
      const script = useGroup(h);
      script.decisions = [{ action: 'speak', agentIds: ['writer'], reason: '文案先出方案' }, { action: 'finish' }];
      const { page } = await openGroup(h);
      await send(page, '写个方案');
      await waitFor(() => chatFrames(h).some((f) => f.conv_id.includes('#concl#')), { what: 'the conclusion run' });
      const [member, conclusion] = chatFrames(h);
      assert.match(member.conv_id, /^topic-group#act#.+/);
      assert.equal(member.input, '写个方案');
      assert.equal(member.system, memberPrompt('文案', '图片设计师、文案', '你是文案高手'));
      assert.equal(member.agent_id, 'writer');
      assert.deepEqual(member.skills, []);
      assert.match(conclusion.conv_id, /^topic-group#concl#.+/);
      assert.equal(conclusion.agent_id, 'default');
      assert.ok(conclusion.input.startsWith('用户需求:写个方案\n\n讨论记录:\n你好，世界\n\n请你作为主管综合各方观点'));
      assert.equal(conclusion.system, '你是群组『周末活动组』的主管,负责综合讨论给出可落地结论。');
      assert.deepEqual(script.bodies.map((b) => b.round), [0, 1]);
      assert.deepEqual(script.bodies[0].members, [
        { id: 'image-designer', name: '图片设计师', description: '' },
        { id: 'writer', name: '文案', description: '你是文案高手' },
      ]);
      await page.getByText('🧠 主管:文案先出方案').waitFor();
    },
  },
  {
    name: 'group: two delegated tasks show both at once; their questions stay staged until both end',
    async run(h) {
      const script = useGroup(h);
      script.decisions = [{ action: 'delegateTasks', assignments: [{ agentId: 'writer', instruction: '写文案' }, { agentId: 'image-designer', instruction: '画海报' }] }];
      const ask = (id) => ({ id, questions: [{ question: '选哪个？', options: [{ label: '甲' }, { label: '乙' }] }] });
      h.fake.chat.setScenario({ match: { conv_ends_with: '#0' }, steps: [{ afterMs: 5, frame: { type: 'assistant.delta', text: '我写好了' } }, { afterMs: 5, frame: { type: 'interrupt', interrupt: ask('a') } }, { afterMs: 5, frame: { type: 'done', finish: 'interrupt' } }] });
      h.fake.chat.setScenario({ match: { conv_ends_with: '#1' }, steps: [{ afterMs: 5, frame: { type: 'assistant.delta', text: '我在画' } }, { afterMs: 5, frame: { type: 'interrupt', interrupt: ask('b') } }] });
      const { page } = await openGroup(h);
      await send(page, '分头干');
      // the two replies form one round, shown side by side in columns
      await page.locator('[data-round]').getByRole('button', { name: '切换为分栏' }).click();
      await page.getByText('我写好了').waitFor();
      await page.getByText('我在画').waitFor();
      const [first, second] = chatFrames(h);
      assert.match(first.conv_id, /^topic-group#delegate#[^#]+#0$/);
      assert.equal(second.conv_id, first.conv_id.replace(/#0$/, '#1'));
      assert.notEqual(first.meeting_run_id, second.meeting_run_id);
      assert.deepEqual([first.input, second.input], ['写文案', '画海报']);
      const stateOf = (reply) => h.fake.state.messages.find((m) => m.id === reply)?.meta?.interrupt_state;
      await waitFor(() => stateOf(first.reply_message_id) === 'staged', { what: 'the first question staged' });
      h.fake.live.push({ type: 'done', conv_id: second.conv_id, topic_id: TOPIC.id, finish: 'interrupt' });
      await waitFor(() => stateOf(first.reply_message_id) === 'active' && stateOf(second.reply_message_id) === 'active', { what: 'both questions open' });
    },
  },
  {
    name: 'group: "finish" in round 0 concludes with "(暂无)"',
    async run(h) {
      useGroup(h);
      const { page } = await openGroup(h);
      await send(page, '总结一下');
      await waitFor(() => chatFrames(h).length === 1, { what: 'the conclusion run' });
      assert.ok(chatFrames(h)[0].input.includes('讨论记录:\n(暂无)\n\n'));
    },
  },
  {
    name: 'group: executeAgentTask asks first; "取消" posts the cancel note',
    async run(h) {
      const script = useGroup(h);
      script.decisions = [{ action: 'executeAgentTask', agentIds: ['writer'], instruction: '发布到抖音' }];
      const { page } = await openGroup(h);
      await send(page, '发出去');
      await page.getByText('主管想让 文案 执行任务:发布到抖音').waitFor();
      await page.getByRole('button', { name: '取消', exact: true }).click();
      await page.getByText('🧠 主管:已取消「文案」的任务执行。').waitFor();
      assert.equal(chatFrames(h).length, 0);
      await waitFor(() => h.fake.state.messages.some((m) => JSON.stringify(m.content).includes('已取消「文案」的任务执行')), { what: 'the saved note' });
    },
  },
  {
    name: 'group: a decision past 90 s ends with the time-out note',
    async run(h) {
      const script = useGroup(h);
      script.delayMs = 60_000;
      const { page } = await openGroup(h, { clock: true });
      await send(page, '慢慢想');
      await waitFor(() => script.bodies.length === 1, { what: 'the decision request' });
      await page.clock.runFor(90_000);
      await page.getByText('🧠 主管:编排决策超时，本轮已停止，请稍后重新发送。').waitFor();
    },
  },
  {
    name: 'group: orchestration off without a target is an ordinary chat',
    async run(h) {
      const script = useGroup(h, { enabled: false });
      const { page } = await openGroup(h);
      await send(page, '你好');
      await waitFor(() => chatFrames(h).length === 1, { what: 'the turn' });
      assert.equal(chatFrames(h)[0].conv_id, TOPIC.id);
      assert.equal(script.bodies.length, 0);
    },
  },
  {
    name: 'group: leaving the chat during a member turn and coming back shows what the member wrote meanwhile',
    async run(h) {
      const script = useGroup(h);
      script.decisions = [{ action: 'speak', agentIds: ['writer'] }, { action: 'finish' }];
      h.fake.chat.setScenario({ match: { conv_includes: '#act#' }, steps: [{ afterMs: 5, frame: { type: 'assistant.delta', text: '开头' } }] });
      const { page } = await openGroup(h);
      await send(page, '写个方案');
      const member = await waitFor(() => chatFrames(h).find((f) => f.conv_id.includes('#act#')), { what: 'the member run' });
      const reply = page.locator('[data-testid="chat-message"][data-role="assistant"]', { hasText: '开头' });
      await reply.waitFor();
      await page.locator('[data-nav="home"]').click();
      await page.locator('[data-testid="chat-screen"]').waitFor({ state: 'detached' });
      const delta = (text) => h.fake.live.push({ type: 'assistant.delta', conv_id: member.conv_id, topic_id: TOPIC.id, text });
      delta('，接着写');
      await showGroup(page);
      await page.locator('[data-testid="chat-message"][data-role="assistant"]', { hasText: '开头，接着写' }).waitFor();
      delta('，写完了');
      await page.locator('[data-testid="chat-message"][data-role="assistant"]', { hasText: '开头，接着写，写完了' }).waitFor();
      h.fake.live.push({ type: 'done', conv_id: member.conv_id, topic_id: TOPIC.id, finish: 'stop' });
      const storedText = (m) => (Array.isArray(m.content) ? m.content.map((p) => p.text ?? '').join('') : m.content);
      await waitFor(() => h.fake.state.messages.some((m) => m.role === 'assistant' && storedText(m) === '开头，接着写，写完了'), { what: 'the stored member reply' });
      await page.getByRole('button', { name: '停止' }).waitFor({ state: 'detached' });
      assert.equal(await page.locator('[data-testid="chat-message"][data-role="assistant"]', { hasText: '开头，接着写，写完了' }).count(), 1);
    },
  },
  {
    name: 'group: a long member reply keeps the thread at the bottom while it streams',
    async run(h) {
      const script = useGroup(h);
      script.decisions = [{ action: 'speak', agentIds: ['writer'] }, { action: 'finish' }];
      const lines = Array.from({ length: 80 }, (_, i) => ({ afterMs: 2, frame: { type: 'assistant.delta', text: `第${i + 1}行方案内容\n\n` } }));
      h.fake.chat.setScenario({ match: { conv_includes: '#act#' }, steps: [...lines, { afterMs: 2, frame: { type: 'assistant.delta', text: '最后一行' } }] });
      const { page } = await openGroup(h);
      await send(page, '写个长方案');
      await page.getByText('最后一行').waitFor();
      const thread = page.locator('[data-testid="chat-thread"]');
      const gap = () => thread.evaluate((el) => el.scrollHeight - el.scrollTop - el.clientHeight);
      await waitFor(async () => (await gap()) < 2, { what: 'the thread at the bottom' });
      assert.ok(await thread.evaluate((el) => el.scrollHeight > el.clientHeight * 2), 'the reply is taller than the thread');
    },
  },
];
