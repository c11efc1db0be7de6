// A sent message's save state, and a topic link back into the open topic, in Chromium.
import assert from 'node:assert/strict';
import { waitFor } from '../harness.mjs';
import { DESIGNER_SESSION, openChat, send, visible } from '../chatKit.mjs';

const TOPIC = { id: 'topic-s', session_id: DESIGNER_SESSION.id, title: '状态' };
const AGENT = DESIGNER_SESSION.agent_id;

const userBubble = (page, text) => page.locator('[data-testid="chat-message"][data-role="user"]', { hasText: text });

export const tests = [
  {
    name: 'reply status: a message shows 保存中… while stored, 未保存 when the store fails, and 重试保存 stores it',
    async run(h) {
      const page = await openChat(h, TOPIC);
      // the first store of the sent message is held, then refused
      let release;
      const held = new Promise((resolve) => (release = resolve));
      let refused = false;
      await page.route(`${h.fake.url}/api/messages`, async (route) => {
        const body = route.request().postDataJSON?.() ?? {};
        if (route.request().method() !== 'POST' || refused || body.role !== 'user') return route.continue();
        refused = true;
        await held;
        await route.fulfill({ status: 500, contentType: 'application/json', body: JSON.stringify({ error: { message: '磁盘已满' } }) });
      });
      await send(page, '不要回复');
      const bubble = userBubble(page, '不要回复');
      await visible(page, '[data-testid="chat-message"][data-role="user"] >> text=保存中…');
      release();
      await visible(page, '[data-testid="chat-message"][data-role="user"] >> text=未保存');
      assert.equal(h.fake.state.messages.filter((m) => m.role === 'user').length, 0);

      await bubble.locator('button:has-text("重试保存")').click();
      await waitFor(() => h.fake.state.messages.some((m) => m.role === 'user' && m.content?.[0]?.text === '不要回复'), { what: 'the stored message' });
      await waitFor(async () => (await bubble.locator('text=/保存中…|未保存|重试保存/').count()) === 0, { what: 'the status to clear' });
    },
  },
  {
    name: 'reply status: a topic link to the open topic rings the agent\'s latest reply for a moment',
    async run(h) {
      const at = (n) => `2026-12-10T02:00:0${n}Z`;
      h.fake.state.messages.push(
        { id: 'm-1', topic_id: TOPIC.id, thread_id: '', role: 'user', content: [{ type: 'text', text: '上次说到哪' }], created_at: at(1) },
        {
          id: 'm-2',
          topic_id: TOPIC.id,
          thread_id: '',
          role: 'assistant',
          content: [{ type: 'text', text: `说到这里：[回到话题](quillmar-topic:${TOPIC.id}?agent=${AGENT})` }],
          created_at: at(2),
          meta: { agent_id: AGENT },
        },
      );
      const page = await openChat(h, TOPIC);
      await visible(page, 'text=回到话题');
      await page.locator('a:has-text("回到话题")').click();
      const ringed = page.locator(`[data-testid="chat-message"][data-agent-ids="${AGENT}"][data-ringed]`);
      await ringed.waitFor();
      assert.equal(await ringed.getAttribute('data-message-id'), 'm-2');
      // the ring goes again by itself and the topic stays
      await ringed.waitFor({ state: 'detached', timeout: 5000 });
      assert.equal(await page.locator('[data-testid="chat-message"][data-message-id="m-2"]').count(), 1);
    },
  },
];
