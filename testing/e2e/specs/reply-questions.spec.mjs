// The agent's questions beyond answering at once: a draft restored after a reload, the inline card
// another brand answers in, and the boxes of a question that waits for the round or no longer counts.
import assert from 'node:assert/strict';
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { waitFor } from '../harness.mjs';
import { DESIGNER_SESSION, openChat, send, visible } from '../chatKit.mjs';

const TOPIC = { id: 'topic-q', session_id: DESIGNER_SESSION.id, title: '提问' };

async function reopen(page) {
  await page.reload();
  await visible(page, '[data-testid="sidebar"]');
  await page.locator('[data-testid="sidebar-search"]').click();
  await page.locator('[cmdk-item]:has-text("图片设计师")').first().click();
}

// Any code but the product's own: such a brand answers questions in a card inline under the reply.
const OTHER_BRAND = 'e2e-other';

const draftKeys = (page) => page.evaluate(() => Object.keys(localStorage).filter((key) => key.startsWith('agent.chat.interruptDraft.')));

const question = (id, text) => ({ id, kind: 'ask_user', questions: [{ question: text, options: [{ label: '好', value: 'ok' }, { label: '不好', value: 'no' }] }] });

const stored = (id, role, text, meta, second) => ({
  id,
  topic_id: TOPIC.id,
  thread_id: '',
  role,
  content: [{ type: 'text', text }],
  created_at: `2026-12-10T02:00:${String(second).padStart(2, '0')}Z`,
  ...(meta ? { meta } : {}),
});

export const tests = [
  {
    name: 'reply questions: an open question keeps its draft over a reload, and a skip resumes with the bullet answer',
    async run(h) {
      const page = await openChat(h, TOPIC);
      await send(page, '问我几个问题');
      const card = page.locator('[data-question-form="docked"]');
      await visible(page, '[data-question-form="docked"] >> text=选哪种风格？');
      await page.keyboard.press('1');
      await visible(page, '[data-question-form="docked"] >> text=多长？');
      await waitFor(() => page.evaluate(() => Object.keys(localStorage).some((key) => key.startsWith('agent.chat.interruptDraft.'))), { what: 'the stored draft' });

      await reopen(page);
      await visible(page, '[data-question-form="docked"] >> text=多长？');
      await card.locator('button:has-text("跳过")').click();
      const resume = await waitFor(() => h.fake.live.received.find((f) => f.type === 'chat.resume'), { what: 'the resume frame' });
      assert.equal(resume.interrupt_id, 'q-style');
      assert.equal(resume.answer, '- 选哪种风格？：simple\n- 多长？：');
      await visible(page, 'text=好的，按简洁风格来。');
      await waitFor(() => h.fake.state.messages.find((m) => m.role === 'user' && m.id.includes('-answer-')), { what: 'the stored answer' });
      assert.match(await page.locator('[data-answered]').last().innerText(), /简洁（推荐）/);
      assert.deepEqual(await draftKeys(page), []);
    },
  },
  {
    name: 'reply questions: another brand answers inline, keeps its draft over a reload and resumes with the bullet answer',
    brand: OTHER_BRAND,
    async run(h) {
      const brand = { ...defaultUiData().brand, code: OTHER_BRAND };
      const page = await openChat(h, TOPIC, { brand }, { brand: OTHER_BRAND });
      await send(page, '问我几个问题');
      const card = page.locator('[data-question-form="inline"]');
      await visible(page, '[data-question-form="inline"] >> text=选哪种风格？');
      // the composer stays, and no docked card or its marker shows
      assert.equal(await page.locator('[data-question-form="docked"]').count(), 0);
      assert.equal(await page.locator('text=待回答 · 在下方作答').count(), 0);
      await visible(page, '[data-testid="chat-input"]');
      assert.match(await card.innerText(), /风格/);
      assert.equal(await card.locator('button:has-text("提交")').count(), 0);
      await card.getByRole('radio', { name: '简洁（推荐）' }).check();
      await card.locator('button:has-text("下一题")').click();
      await visible(page, '[data-question-form="inline"] >> text=多长？');
      await waitFor(async () => (await draftKeys(page)).length === 1, { what: 'the stored draft' });

      await reopen(page);
      await visible(page, '[data-question-form="inline"] >> text=多长？');
      await card.getByRole('radio', { name: '长', exact: true }).check();
      await card.locator('button:has-text("提交")').click();
      const resume = await waitFor(() => h.fake.live.received.find((f) => f.type === 'chat.resume'), { what: 'the resume frame' });
      assert.equal(resume.interrupt_id, 'q-style');
      assert.equal(resume.answer, '- 选哪种风格？：simple\n- 多长？：long');
      await visible(page, 'text=好的，按简洁风格来。');
      await waitFor(() => h.fake.state.messages.find((m) => m.role === 'user' && m.id.includes('-answer-')), { what: 'the stored answer' });
      assert.match(await page.locator('[data-answered]').last().innerText(), /简洁（推荐）/);
      assert.deepEqual(await draftKeys(page), []);
      assert.equal(await page.locator('[data-question-form="inline"]').count(), 0);
    },
  },
  {
    name: 'reply questions: a staged question waits for the round and an expired one only says so',
    async run(h) {
      h.fake.state.messages.push(
        stored('m-1', 'user', '先问一个', undefined, 1),
        stored('m-2', 'assistant', '', { interrupt: question('q-old', '旧问题还算吗？'), interrupt_state: 'expired' }, 2),
        stored('m-3', 'user', '再问一个', undefined, 3),
        stored('m-4', 'assistant', '', { interrupt: question('q-now', '这轮的问题？'), interrupt_state: 'staged' }, 4),
      );
      const page = await openChat(h, TOPIC);
      await visible(page, 'text=此问答已失效，不能影响当前对话。');
      const staged = page.locator('[data-question-form="staged"]');
      await visible(page, '[data-question-form="staged"] >> text=正在等待本轮其他员工完成思考。');
      assert.match(await staged.innerText(), /这轮的问题？/);
      // neither box takes answers, and no docked card opens for them
      assert.equal(await page.locator('[data-question-form="docked"], [data-question-form="inline"]').count(), 0);
      assert.equal(await page.locator('text=旧问题还算吗？').count(), 0);
    },
  },
];
