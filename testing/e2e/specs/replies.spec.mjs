// Agent replies in Chromium against the fake device's scripted runs: thinking and tool steps, the
// docked question card answered through the engine, and markdown that must stay inert.
import assert from 'node:assert/strict';
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { SCENARIOS } from '@quillmar/fake-device/chat-scenarios.js';
import { waitFor } from '../harness.mjs';
import { DESIGNER_SESSION, openChat, send, visible } from '../chatKit.mjs';

const TOPIC = { id: 'topic-w', session_id: DESIGNER_SESSION.id, title: '方案' };

const reply = (page) => page.locator('[data-testid="chat-message"][data-role="assistant"]').last();

/** The default run, held after its reasoning so the thinking state can be seen. */
function slowThinking(h, input) {
  const steps = SCENARIOS.default.steps.map((step) => (step.frame?.type === 'tool.call' ? { ...step, afterMs: 800 } : step));
  h.fake.state.chat.scenarios.push({ match: { input }, steps });
}

export const tests = [
  {
    name: 'replies: a streamed reply shows thinking, then its step chain, search links, text and usage, and reloads the same',
    async run(h) {
      slowThinking(h, '查一下天气');
      const page = await openChat(h, TOPIC);
      await send(page, '查一下天气');
      await visible(page, '[data-testid="chat-message"][data-role="assistant"] >> text=思考中');
      const summary = reply(page).locator('[data-step-chain] > button[aria-expanded]');
      await waitFor(async () => (await summary.count()) > 0 && /已思考 · 调用了 1 个工具/.test(await summary.innerText()), { what: 'the finished chain' });
      await visible(page, 'text=你好，世界');
      const usage = reply(page).locator('span:has-text(" · 15 tokens")');
      assert.equal(await usage.getAttribute('title'), '输入 10 · 输出 5');

      const check = async () => {
        await reply(page).locator('[data-step-chain] > button[aria-expanded]').click();
        await visible(page, '[data-step-chain] >> text=已深度思考');
        await visible(page, '[data-step="web_search"] >> text=联网搜索');
        await reply(page).locator('[data-step="web_search"] button[aria-expanded]').click();
        const link = reply(page).locator('[data-result="search"] a');
        assert.equal(await link.innerText(), '例');
        assert.equal(await link.getAttribute('rel'), 'noopener noreferrer');
      };
      await check();
      await waitFor(() => h.fake.state.messages.some((m) => m.role === 'assistant'), { what: 'the stored reply' });

      await page.reload();
      await visible(page, '[data-testid="sidebar"]');
      await page.locator('[data-testid="sidebar-search"]').click();
      await page.locator('[cmdk-item]:has-text("图片设计师")').first().click();
      await visible(page, '[data-testid="chat-message"][data-role="assistant"] >> text=你好，世界');
      await check();
      // the right-hand panel shows the step's drawing and its raw data
      await reply(page).locator('[data-step="web_search"] >> text=在右侧面板查看详情').click();
      const panel = page.locator('[data-tool-detail]');
      await visible(page, '[data-tool-detail] [data-result="search"]');
      await panel.locator('button:has-text("原始数据")').click();
      assert.match(await panel.innerText(), /"title": "例"/);
      await panel.locator('button:has-text("关闭")').click();
      assert.equal(await panel.count(), 0);
      // a step's details belong to their conversation: a new topic closes them
      await reply(page).locator('[data-step="web_search"] >> text=在右侧面板查看详情').click();
      await visible(page, '[data-tool-detail]');
      await page.locator('[data-testid="topic-panel"] button[title="新话题"]').click();
      await visible(page, '[data-testid="topic-row"][aria-current="true"]:has-text("未命名话题")');
      assert.equal(await panel.count(), 0);
    },
  },
  {
    name: 'replies: the docked question card answers by keys, resumes the run and stores the answer',
    async run(h) {
      const page = await openChat(h, TOPIC);
      await send(page, '问我几个问题');
      const card = page.locator('[data-question-form="docked"]');
      await visible(page, '[data-question-form="docked"] >> text=选哪种风格？');
      // the composer gives way to the card while a question is open
      assert.equal(await page.locator('[data-testid="chat-input"]').count(), 0);
      await visible(page, 'text=待回答 · 在下方作答');
      await page.keyboard.press('1');
      await visible(page, '[data-question-form="docked"] >> text=多长？');
      await page.keyboard.press('2');
      const resume = await waitFor(() => h.fake.live.received.find((f) => f.type === 'chat.resume'), { what: 'the resume frame' });
      assert.equal(resume.interrupt_id, 'q-style');
      assert.equal(resume.answer, '- 选哪种风格？：simple\n- 多长？：long');
      await visible(page, 'text=好的，按简洁风格来。');
      assert.equal(await card.count(), 0);
      const answer = await waitFor(() => h.fake.state.messages.find((m) => m.role === 'user' && m.id.includes('-answer-')), { what: 'the stored answer' });
      assert.ok(answer);
      const answered = page.locator('[data-answered]').last();
      assert.match(await answered.innerText(), /简洁（推荐）/);
      await visible(page, '[data-testid="chat-input"]');
    },
  },
  {
    name: 'replies: markdown draws tables, math and code, and leaves script links and raw HTML inert',
    async run(h) {
      const page = await openChat(h, TOPIC);
      await page.evaluate(() => {
        window.__opened = [];
        window.open = (url) => void window.__opened.push(String(url));
      });
      await send(page, '展示富文本');
      const body = reply(page);
      await visible(page, '[data-testid="chat-message"][data-role="assistant"] table >> text=数值');
      await visible(page, '[data-testid="chat-message"][data-role="assistant"] .katex');
      await visible(page, '[data-testid="chat-message"][data-role="assistant"] >> text=复制');
      // the footnote resolves once the reply is finished
      await waitFor(async () => (await body.locator('a[href^="#user-content-fn"]').count()) > 0, { what: 'the footnote link' });
      // raw HTML shows as text; nothing runs and no script link exists
      assert.match(await body.innerText(), /<img src=x onerror=/);
      assert.equal(await body.locator('img[src="x"]').count(), 0);
      assert.equal(await page.locator('a[href^="javascript:"]').count(), 0);
      await body.locator('text=危险链接').click();
      await body.locator('a:has-text("外部页面")').click();
      await waitFor(() => page.evaluate(() => window.__opened.length > 0), { what: 'the external page' });
      assert.deepEqual(await page.evaluate(() => window.__opened), ['https://example.com/page']);
      assert.equal(await page.evaluate(() => window.__pwned), undefined);
    },
  },
  {
    name: 'replies: a think tag folds into the thinking block and leaves the answer as the body',
    async run(h) {
      const page = await openChat(h, TOPIC);
      await send(page, '用思考标签回答');
      await visible(page, '[data-testid="chat-message"][data-role="assistant"] >> text=好的，这是方案。');
      const body = reply(page);
      assert.doesNotMatch(await body.innerText(), /<think>|先看清需求/);
      await body.locator('button:has-text("已深度思考")').click();
      await visible(page, '[data-testid="chat-message"][data-role="assistant"] >> text=先看清需求');
    },
  },
  {
    name: 'replies: generated images show progress tiles, four of five, the lightbox, and "用这张" sends the chosen one',
    async run(h) {
      const images = ['a', 'b', 'c', 'd', 'e'].map((n) => `https://media.invalid/${n}.png`);
      h.fake.state.chat.scenarios.push({
        match: { input: '画五张图' },
        steps: [
          { afterMs: 0, frame: { type: 'tool.call', call: { id: 'g1', name: 'image_generate', skill_id: 'image', args: { prompt: '猫' } } } },
          // held so the progress tiles can be seen
          { afterMs: 5, frame: { type: 'tool.progress', result: { id: 'g1', data: { tool: 'image_generate', stage: '生成中', total: 3, images: images.slice(0, 1) } } } },
          { afterMs: 800, frame: { type: 'tool.result', result: { id: 'g1', failed: false, data: { images, candidates: true } } } },
          { afterMs: 5, frame: { type: 'assistant.delta', text: '选一张吧。' } },
          { afterMs: 5, frame: { type: 'done', finish: 'stop' } },
        ],
      });
      const page = await openChat(h, TOPIC);
      await send(page, '画五张图');
      await visible(page, '[data-generation-progress] >> text=图片生成中');
      assert.equal(await page.locator('[data-generation-progress] >> text=生成中…').count(), 2);
      await visible(page, 'text=选一张吧。');
      const grid = reply(page).locator('[data-generated-images]');
      assert.equal(await grid.locator('img').count(), 4);
      await grid.locator('text=展开查看全部图片').click();
      assert.equal(await grid.locator('img').count(), 5);

      await grid.getByRole('button', { name: '查看生成图片 3' }).click();
      const viewer = page.getByTestId('lightbox');
      await viewer.getByRole('heading', { name: '第 3 张，共 5 张' }).waitFor({ state: 'attached' });
      assert.equal(await viewer.locator('img').getAttribute('src'), images[2]);
      await page.keyboard.press('Escape');
      assert.equal(await viewer.count(), 0);

      await grid.locator('button:has-text("用这张")').nth(1).click();
      const chosen = await waitFor(() => h.fake.live.received.find((f) => f.type === 'chat' && f.input.startsWith('用第')), { what: 'the chosen image' });
      assert.equal(chosen.input, `用第2张 ${images[1]}`);
    },
  },
  {
    name: 'replies: an ask_user step row, a balance notice with its details, and a link to an app that is not installed',
    async run(h) {
      const questions = [{ question: '发在哪个平台？', header: '平台', options: [{ label: '抖音' }, { label: '小红书' }] }];
      h.fake.state.chat.scenarios.push({
        match: { input: '先问我再做' },
        steps: [
          { afterMs: 0, frame: { type: 'tool.call', call: { id: 'a1', name: 'ask_user', skill_id: 'ask', args: { questions } } } },
          // held so the running question row can be seen
          { afterMs: 1500, frame: { type: 'tool.result', result: { id: 'a1', failed: false, data: '用户没有作答\n{"outcome":"skipped","answers":{}}' } } },
          { afterMs: 5, frame: { type: 'assistant.delta', text: '那我先按常见做法来，[打开应用](/app/demo/?from=chat)。\n\n⚠️ 账户余额不足，请充值后继续使用。\n\nnode path: /srv/agent/run' } },
          { afterMs: 5, frame: { type: 'done', finish: 'stop' } },
        ],
      });
      const brand = { ...defaultUiData().brand, features: { recharge: true } };
      const page = await openChat(h, TOPIC, { brand, installedApps: [] });
      await send(page, '先问我再做');
      await reply(page).locator('[data-step-chain] > button[aria-expanded="false"]').click();
      await visible(page, '[data-testid="chat-message"][data-role="assistant"] >> text=待你作答');
      await visible(page, 'text=那我先按常见做法来，');
      await visible(page, '[data-testid="chat-message"][data-role="assistant"] >> text=已选:你跳过了，助理按已知情况先做');

      const notice = reply(page).locator('[data-balance-notice]');
      assert.match(await notice.innerText(), /账户余额不足，请充值后继续使用。/);
      assert.equal(await notice.locator('button:has-text("去充值")').count(), 1);
      await notice.locator('button:has-text("查看详情")').click();
      assert.equal((await notice.locator('pre').innerText()).trim(), 'node path: /srv/agent/run');
      assert.doesNotMatch(await reply(page).locator('[data-markdown]').first().innerText(), /余额不足|node path/);

      await reply(page).locator('a:has-text("打开应用")').click();
      await visible(page, 'text=这个应用还没装，去应用市场装上后再打开');
    },
  },
  {
    name: 'replies: hover actions regenerate a reply, edit a sent message (stored, then sent again) and delete a reply',
    async run(h) {
      const page = await openChat(h, TOPIC);
      const writes = [];
      page.on('request', (request) => {
        if (['PUT', 'PATCH', 'DELETE'].includes(request.method()) && /\/api\/messages\//.test(request.url())) writes.push(`${request.method()} ${new URL(request.url()).pathname}`);
      });
      const chats = () => h.fake.live.received.filter((f) => f.type === 'chat');
      const finished = async (count) => {
        await waitFor(() => chats().length === count, { what: `chat frame ${count}` });
        await visible(page, '[data-testid="chat-message"][data-role="assistant"] >> text=已完成 · 15 tokens');
      };
      await send(page, '你好');
      await finished(1);

      await reply(page).locator('button:has-text("重新生成")').click();
      await finished(2);
      assert.equal(chats()[1].input, '你好');
      assert.equal(await page.locator('[data-testid="chat-message"][data-role="assistant"]').count(), 1);

      const user = page.locator('[data-testid="chat-message"][data-role="user"]').last();
      const userId = await user.getAttribute('data-message-id');
      await user.locator('button:has-text("编辑")').click();
      await user.locator('textarea').fill('你好呀');
      await user.locator('button:has-text("发送")').click();
      await finished(3);
      assert.equal(chats()[2].input, '你好呀');
      assert.ok(writes.some((write) => /^(PUT|PATCH) /.test(write) && write.endsWith(`/api/messages/${userId}`)), writes.join(', '));
      await visible(page, '[data-testid="chat-message"][data-role="user"] >> text=你好呀');

      const replyId = await reply(page).getAttribute('data-message-id');
      await reply(page).locator('button:has-text("删除")').click();
      await waitFor(() => writes.includes(`DELETE /api/messages/${replyId}`), { what: 'the deleted reply' });
      assert.equal(await page.locator(`[data-message-id="${replyId}"]`).count(), 0);
    },
  },
  {
    name: 'replies: a failed video generation shows its failure card, whose button sends the retry text',
    async run(h) {
      h.fake.state.chat.scenarios.push({
        match: { input: '生成一段视频' },
        steps: [
          { afterMs: 0, frame: { type: 'tool.call', call: { id: 'v1', name: 'video_generate', skill_id: 'video', args: { prompt: '海边' } } } },
          { afterMs: 5, frame: { type: 'tool.result', result: { id: 'v1', failed: true, data: 'InputVideoSensitiveContentDetected: the reference video was rejected' } } },
          { afterMs: 5, frame: { type: 'assistant.delta', text: '视频没有生成成功。' } },
          { afterMs: 5, frame: { type: 'done', finish: 'stop' } },
        ],
      });
      const page = await openChat(h, TOPIC);
      await send(page, '生成一段视频');
      await visible(page, 'text=视频没有生成成功。');
      await reply(page).locator('[data-step-chain] > button[aria-expanded="false"]').click();
      await visible(page, '[data-testid="chat-message"][data-role="assistant"] >> text=视频生成');
      await reply(page).locator('button:has-text("移除参考视频重试")').click();
      const retry = await waitFor(() => h.fake.live.received.filter((f) => f.type === 'chat')[1], { what: 'the retry turn' });
      assert.equal(retry.input, '移除参考视频后重新生成视频');
    },
  },
];
