// The chat tab in Chromium against the fake device: the first turn of a new conversation, a
// failed save and its retry, stop, and the topic panel's sections.
import assert from 'node:assert/strict';
import { strToU8, zipSync } from 'fflate';
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { modelsData } from '@quillmar/fake-device/services/models.js';
import { waitFor } from '../harness.mjs';

const visible = (page, selector) => page.locator(selector).first().waitFor({ state: 'visible', timeout: 10000 });

const SESSION = { id: 'session-designer', agent_id: 'image-designer', title: '图片设计师', created_at: '2026-12-10T01:00:00Z', updated_at: '2026-12-10T01:00:00Z' };

function useChat(h, ui = {}) {
  h.fake.state.ui = { ...defaultUiData(), sessions: [SESSION], topics: [], ...ui };
}

/** Opens the designer's chat from the sidebar's search. */
async function openDesignerChat(page) {
  await visible(page, '[data-testid="sidebar"]');
  await page.locator('[data-testid="sidebar-search"]').click();
  await page.locator('[cmdk-item]:has-text("图片设计师")').first().click();
  await visible(page, '[data-testid="chat-screen"]');
}

/** Requests and socket frames of the page in the order the page issued them. */
function recordOrder(page) {
  const order = [];
  page.on('request', (request) => {
    if (request.method() === 'POST' && new URL(request.url()).pathname === '/api/messages') order.push(`post:${JSON.parse(request.postData()).role}`);
  });
  page.on('websocket', (ws) =>
    ws.on('framesent', ({ payload }) => {
      const frame = JSON.parse(String(payload));
      if (frame.type === 'chat' || frame.type === 'chat.cancel') order.push(frame.type);
    }),
  );
  return order;
}

const chatFrames = (h, type = 'chat') => h.fake.live.received.filter((f) => f.type === type);
const messageText = (page, role) => page.locator(`[data-testid="chat-message"][data-role="${role}"]`).last();

async function send(page, text) {
  await page.locator('[data-testid="chat-input"]').fill(text);
  await page.locator('[data-testid="chat-input"]').press('Enter');
}

export const tests = [
  {
    name: 'chat: the first turn creates the primary topic, streams the reply and survives a reload',
    async run(h) {
      useChat(h);
      const { page } = await h.open({ beforeLoad: ({ page }) => (page.order = recordOrder(page)) });
      await openDesignerChat(page);
      const topic = await waitFor(() => h.fake.state.ui.topics.find((t) => t.session_id === SESSION.id), { what: 'the primary topic' });
      assert.equal(topic.title, '图片设计师');
      await visible(page, 'text=你好，我是 图片设计师，今天想做什么？');
      await send(page, '你好');
      await waitFor(async () => /你好，世界/.test(await messageText(page, 'assistant').innerText()), { what: 'the streamed reply' });
      const [frame] = chatFrames(h);
      const user = h.fake.state.messages.find((m) => m.role === 'user');
      assert.equal(frame.conv_id, topic.id);
      assert.equal(frame.deep_thinking, true);
      assert.equal(typeof frame.model, 'string');
      assert.ok(Array.isArray(frame.skills));
      assert.equal(typeof frame.workdir, 'string');
      assert.equal(user.topic_id, topic.id);
      assert.deepEqual(page.order.slice(0, 2), ['post:user', 'chat']);
      const reply = await waitFor(() => h.fake.state.messages.find((m) => m.id === frame.reply_message_id), { what: 'the stored reply' });
      assert.equal(reply.role, 'assistant');
      assert.equal(await page.locator('[data-testid="chat-input"]').inputValue(), '');
      // the conversation still carried its agent's name: the first message names it
      await waitFor(() => h.fake.state.ui.sessions[0].title === '你好', { what: 'the auto title' });

      await page.reload();
      await openDesignerChat(page);
      await visible(page, '[data-testid="chat-message"][data-role="user"]:has-text("你好")');
      await visible(page, '[data-testid="chat-message"][data-role="assistant"]:has-text("你好，世界")');
      assert.equal(await page.locator('text=未保存').count(), 0);
    },
  },
  {
    name: 'chat: a failed save shows 未保存 and 重试保存 stores it',
    async run(h) {
      useChat(h, { topics: [{ id: 'topic-d', session_id: SESSION.id, title: '海报' }] });
      h.fake.script({ method: 'POST', path: '/api/messages', times: 1, reply: { status: 500, json: { error: { message: '磁盘已满' } } } });
      const { page } = await h.open();
      await openDesignerChat(page);
      await send(page, '画一张海报');
      await visible(page, 'text=未保存');
      await page.locator('button:has-text("重试保存")').first().click();
      await waitFor(() => h.fake.state.messages.some((m) => m.role === 'user' && m.topic_id === 'topic-d'), { what: 'the retried save' });
      await page.locator('text=未保存').first().waitFor({ state: 'detached', timeout: 10000 });
    },
  },
  {
    name: 'chat: the stop button cancels the run',
    async run(h) {
      useChat(h, { topics: [{ id: 'topic-d', session_id: SESSION.id, title: '海报' }] });
      h.fake.state.chat.scenarios.push({ match: { input: '慢慢来' }, steps: [{ afterMs: 0, frame: { type: 'heartbeat' } }, { afterMs: 5, frame: { type: 'assistant.delta', text: '正在' } }] });
      const { page } = await h.open({ beforeLoad: ({ page }) => (page.order = recordOrder(page)) });
      await openDesignerChat(page);
      await send(page, '慢慢来');
      await visible(page, '[data-testid="chat-message"][data-role="assistant"]:has-text("正在")');
      await page.locator('button:has-text("停止")').click();
      await waitFor(() => page.order.includes('chat.cancel'), { what: 'chat.cancel' });
      await visible(page, 'button:has-text("发送")');
    },
  },
  {
    name: 'chat: the topic panel groups sessions and a new topic opens',
    async run(h) {
      const today = new Date().toISOString();
      const old = '2020-01-02T03:04:00Z';
      useChat(h, {
        sessions: [
          { ...SESSION, updated_at: today },
          { id: 's-old', agent_id: 'image-designer', title: '旧海报', updated_at: old },
          { id: 's-wait', agent_id: 'image-designer', title: '等确认', awaiting_input: true, updated_at: old },
        ],
        topics: [{ id: 'topic-d', session_id: SESSION.id, title: '海报' }],
      });
      const { page } = await h.open();
      await openDesignerChat(page);
      await visible(page, '[data-testid="topic-panel"]');
      const headers = await page.locator('[data-testid="topic-section"]').allInnerTexts();
      assert.deepEqual(headers, ['等你确认 · 1', '今天 · 1', '更早 · 1']);
      await visible(page, '[data-session-id="s-old"]:has-text("2020/1/2")');
      await page.locator('[data-testid="topic-panel"] button[title="新话题"]').click();
      await waitFor(() => h.fake.state.ui.sessions.some((s) => s.title === '未命名话题'), { what: 'the new session' });
      await visible(page, '[data-testid="topic-row"][aria-current="true"]:has-text("未命名话题")');
    },
  },
  {
    name: 'chat: a WeChat channel session is read-only with its notice',
    async run(h) {
      useChat(h, {
        sessions: [{ ...SESSION, entry_key: 'channel:weixin', title: '老板微信' }],
        topics: [{ id: 'topic-w', session_id: SESSION.id, title: '微信' }],
      });
      h.fake.state.messages.push({ id: 'w1', topic_id: 'topic-w', thread_id: '', role: 'user', content: [{ type: 'text', text: '在吗' }], created_at: '2026-12-10T01:00:00Z' });
      const { page } = await h.open();
      await openDesignerChat(page);
      await visible(page, 'text=这里显示你在微信里和 BOSS 的对话，要继续聊请在微信里发消息。');
      await visible(page, '[data-testid="chat-message"]:has-text("在吗")');
      assert.equal(await page.locator('[data-testid="chat-input"]').count(), 0);
      await visible(page, '[data-section="pinned"] [data-session-id="session-designer"]');
    },
  },
  {
    name: 'chat: topic rows rename, pin, auto-name, copy, open in a tab and delete the only one',
    async run(h) {
      useChat(h, { topics: [{ id: 'topic-d', session_id: SESSION.id, title: '海报' }] });
      h.fake.state.messages.push({ id: 'u1', topic_id: 'topic-d', thread_id: '', role: 'user', content: [{ type: 'text', text: '夏季新品海报' }], created_at: '2026-12-10T01:00:00Z' });
      const { page, context } = await h.open();
      await openDesignerChat(page);
      const row = page.locator(`[data-testid="topic-row"][data-session-id="${SESSION.id}"]`);
      const menu = async (item) => {
        await row.hover();
        await row.locator('button[title="更多操作"]').click();
        await page.locator(`[role="menuitem"]:has-text("${item}")`).click();
      };
      const session = () => h.fake.state.ui.sessions.find((s) => s.id === SESSION.id);

      await menu('重命名');
      await page.locator('[data-testid="dialog-prompt-input"]').fill('  夏季海报  ');
      await page.locator('[role="dialog"] button:has-text("确定")').click();
      await waitFor(() => session().title === '夏季海报', { what: 'the rename' });

      await menu('置顶');
      await waitFor(() => session().pinned === true, { what: 'the pin' });
      await visible(page, `[data-section="pinned"] [data-session-id="${SESSION.id}"]`);

      await menu('智能命名');
      await waitFor(() => session().title === '夏季新品海报', { what: 'the auto name' });

      const opened = context.waitForEvent('page');
      await menu('独立窗口打开');
      const popup = await opened;
      const address = new URL(popup.url());
      assert.equal(address.searchParams.get('topic'), 'topic-d');
      assert.equal(address.searchParams.get('popup'), '1');
      await popup.close();

      await menu('创建副本');
      await waitFor(() => h.fake.state.ui.sessions.length === 2, { what: 'the copy' });
      const copyId = h.fake.state.ui.sessions.find((s) => s.id !== SESSION.id).id;
      await visible(page, `[data-testid="topic-row"][aria-current="true"][data-session-id="${copyId}"]`);

      const remove = async (id) => {
        const target = page.locator(`[data-testid="topic-row"][data-session-id="${id}"]`);
        await target.hover();
        await target.locator('button[title="删除话题"]').click();
        await visible(page, 'text=会话里的话题和消息会一并删除，无法恢复。');
        await page.locator('[role="alertdialog"] button:has-text("删除")').click();
      };
      // the active copy goes: its neighbour opens
      await remove(copyId);
      await visible(page, `[data-testid="topic-row"][aria-current="true"][data-session-id="${SESSION.id}"]`);
      // the only one goes: a fresh one is made and opened
      await remove(SESSION.id);
      await waitFor(() => h.fake.state.ui.sessions.length === 1 && h.fake.state.ui.sessions[0].title === '未命名话题', { what: 'the fresh session' });
      await visible(page, '[data-testid="topic-row"][aria-current="true"]:has-text("未命名话题")');
    },
  },
  {
    name: 'chat: the chosen model and deep thinking off reach the frame; voice-enrollment models are never offered',
    async run(h) {
      useChat(h, { topics: [{ id: 'topic-d', session_id: SESSION.id, title: '海报' }] });
      Object.assign(modelsData(h.fake.state), { chat: ['qwen-max', 'voice-enrollment', 'deepseek-chat'], labels: { 'qwen-max': '通义千问 Max' } });
      const { page } = await h.open();
      await openDesignerChat(page);
      await page.locator('[data-testid="model-trigger"]').click();
      const offered = await page.locator('[data-testid="model-menu"] [role="menuitemradio"]').allInnerTexts();
      assert.deepEqual(offered, ['通义千问 Max', 'deepseek-chat']);
      await page.locator('[role="menuitemradio"]:has-text("deepseek-chat")').click();
      await page.locator('button[title^="深度思考:开"]').click();
      await visible(page, 'button[title^="深度思考:关"]');
      await send(page, '你好');
      const [frame] = await waitFor(() => chatFrames(h).length && chatFrames(h), { what: 'the chat frame' });
      assert.equal(frame.model, 'deepseek-chat');
      assert.equal(frame.deep_thinking, false);
    },
  },
  {
    name: 'chat: a failed model list shows its failure text',
    async run(h) {
      useChat(h, { topics: [{ id: 'topic-d', session_id: SESSION.id, title: '海报' }] });
      h.fake.script({ method: 'GET', path: '/api/models', times: 10, reply: { status: 200, json: { models: [], error: '渠道未配置' } } });
      const { page } = await h.open({ beforeLoad: ({ context }) => context.addInitScript(() => localStorage.removeItem('agent.model')) });
      await openDesignerChat(page);
      await page.locator('[data-testid="model-trigger"]').click();
      await visible(page, '[data-testid="model-menu"]:has-text("模型列表加载失败：")');
    },
  },
  {
    name: 'chat: composer limits: 10 images keep 9, a 21 MB PNG is refused, a PDF beside an image is refused, a docx gives its text',
    async run(h) {
      useChat(h, { topics: [{ id: 'topic-d', session_id: SESSION.id, title: '海报' }] });
      const { page } = await h.open();
      await openDesignerChat(page);
      const input = page.locator('[data-testid="composer-file-input"]');
      const attached = page.locator('[data-testid="composer-attachment"]');
      const png = Buffer.from(PIXEL_PNG, 'base64');

      await input.setInputFiles(Array.from({ length: 10 }, (_, i) => ({ name: `p${i}.png`, mimeType: 'image/png', buffer: png })));
      await visible(page, 'text=图片最多可添加 9 张，超出的未添加。');
      await waitFor(async () => (await attached.count()) === 9, { what: 'nine images' });

      await input.setInputFiles([{ name: 'a.pdf', mimeType: 'application/pdf', buffer: Buffer.from('%PDF-1.4') }]);
      await visible(page, 'text=文档不能和图片、视频一起添加，请先移除图片和视频，或单独发送文档。');
      assert.equal(await attached.count(), 9);
      for (let i = 0; i < 9; i++) await attached.first().locator('button[aria-label^="移除"]').click();
      assert.equal(await attached.count(), 0);

      await input.setInputFiles([{ name: 'big.png', mimeType: 'image/png', buffer: Buffer.alloc(21 * 1024 * 1024) }]);
      await visible(page, 'text=图片单个不能超过 20MB，其他文件单个不能超过 50MB，超出的文件未添加。');
      assert.equal(await attached.count(), 0);

      const docx = zipSync({ 'word/document.xml': strToU8('<w:document xmlns:w="w"><w:body><w:p><w:r><w:t>季度目标</w:t></w:r></w:p></w:body></w:document>') });
      await input.setInputFiles([{ name: 'plan.docx', mimeType: 'application/vnd.openxmlformats-officedocument.wordprocessingml.document', buffer: Buffer.from(docx) }]);
      await waitFor(async () => (await attached.count()) === 1, { what: 'the docx' });
      await page.locator('[data-testid="chat-input"]').press('Enter');
      const [frame] = await waitFor(() => chatFrames(h).length && chatFrames(h), { what: 'the chat frame' });
      assert.equal(frame.file_contexts.length, 1);
      assert.equal(frame.file_contexts[0].text, '季度目标');
      assert.equal(frame.attachments[0].name, 'plan.docx');
      assert.equal(frame.attachments[0].context_id, frame.file_contexts[0].id);
    },
  },
  {
    name: 'chat: the employee bar switches employees and the waiting strip opens the asking one',
    async run(h) {
      useChat(h, {
        sessions: [SESSION, { id: 'session-boss', agent_id: 'boss', title: '主管', awaiting_input: true, updated_at: '2026-12-10T02:00:00Z' }],
        topics: [
          { id: 'topic-d', session_id: SESSION.id, title: '海报' },
          { id: 'topic-b', session_id: 'session-boss', title: '计划' },
        ],
      });
      const { page } = await h.open();
      await openDesignerChat(page);
      await visible(page, '[data-testid="employee-item"][data-agent-id="boss"][title="BOSS，在等你回答"]');
      await visible(page, '[data-testid="awaiting-strip"]:has-text("BOSS 有个问题在等你回答")');
      await page.locator('[data-testid="awaiting-strip"] button:has-text("去回答")').click();
      await visible(page, '[data-testid="chat-title"]:has-text("BOSS")');
      await visible(page, '[data-testid="employee-item"][data-agent-id="boss"][aria-current="true"]');
      await page.locator('[data-testid="employee-item"][data-agent-id="image-designer"]:visible').click();
      await visible(page, '[data-testid="chat-title"]:has-text("图片设计师")');
    },
  },
  {
    name: 'chat: the account picker sets the accounts of the turn, and choosing again clears them',
    async run(h) {
      useChat(h, { topics: [{ id: 'topic-d', session_id: SESSION.id, title: '海报' }] });
      const { page } = await h.open();
      await openDesignerChat(page);
      const picker = page.locator('[data-testid="account-picker"]');
      await visible(page, '[data-testid="account-picker"]:has-text("选择账号")');
      await picker.click();
      await page.locator('[role="menuitemradio"]:has-text("测试号")').click();
      await visible(page, '[data-testid="account-picker"]:has-text("🧪 测试号")');
      await send(page, '发一条');
      const [frame] = await waitFor(() => chatFrames(h).length && chatFrames(h), { what: 'the chat frame' });
      assert.deepEqual(frame.connection_ids, ['c1']);
      await waitFor(async () => (await page.locator('button:has-text("发送")').count()) === 1, { what: 'the end of the run' });
      await picker.click();
      await page.locator('[role="menuitemradio"]:has-text("测试号")').click();
      await visible(page, '[data-testid="account-picker"]:has-text("选择账号")');
    },
  },
  {
    name: 'chat: a socket dropped mid-run ends the reply with the network text',
    async run(h) {
      useChat(h, { topics: [{ id: 'topic-d', session_id: SESSION.id, title: '海报' }] });
      h.fake.state.chat.scenarios.push({ match: { input: '断线' }, steps: [{ afterMs: 0, frame: { type: 'heartbeat' } }, { afterMs: 5, frame: { type: 'assistant.delta', text: '开始' } }] });
      const { page } = await h.open();
      await openDesignerChat(page);
      await send(page, '断线');
      await visible(page, '[data-testid="chat-message"][data-role="assistant"]:has-text("开始")');
      h.fake.live.drop();
      await visible(page, 'text=网络连接中断，这条消息没有收到回复，请再发送一次。');
      await visible(page, 'button:has-text("发送")');
    },
  },
  {
    name: 'chat: a run that goes quiet ends with the idle time-out on the clock',
    async run(h) {
      useChat(h, { topics: [{ id: 'topic-d', session_id: SESSION.id, title: '海报' }] });
      h.fake.state.chat.scenarios.push({ match: { input: '安静' }, steps: [{ afterMs: 0, frame: { type: 'heartbeat' } }, { afterMs: 5, frame: { type: 'assistant.delta', text: '想一想' } }] });
      const { page } = await h.open({ clock: true });
      await openDesignerChat(page);
      await send(page, '安静');
      await visible(page, '[data-testid="chat-message"][data-role="assistant"]:has-text("想一想")');
      h.fake.live.setMode('silent');
      await page.clock.runFor(110_000);
      await visible(page, 'text=等待回复超时，请再发送一次。');
    },
  },
];

// a 1×1 transparent PNG
const PIXEL_PNG = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==';
