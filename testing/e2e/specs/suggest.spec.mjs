// Reply suggestions in Chromium: asked once per finished reply, shown after 3 s, ArrowUp fills,
// quick actions send once, and an ended reply stays ended after a reload.
import assert from 'node:assert/strict';
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { waitFor } from '../harness.mjs';

const SESSION = { id: 'session-designer', agent_id: 'image-designer', title: '图片设计师', created_at: '2026-12-10T01:00:00Z', updated_at: '2026-12-10T01:00:00Z' };
const SUGGESTION = { suggestion: '再来一版更活泼的', actions: [{ label: '换个风格', message: '换成卡通风格' }, { label: ' ', message: '空的' }, { label: '出海报', message: '直接出海报' }] };

function useSuggestions(h) {
  h.fake.state.ui = { ...defaultUiData(), sessions: [SESSION], topics: [], suggestion: SUGGESTION };
}

async function openChat(page) {
  await page.locator('[data-testid="sidebar-search"]').click();
  await page.locator('[cmdk-item]:has-text("图片设计师")').first().click();
  await page.locator('[data-testid="chat-screen"]').waitFor({ state: 'visible' });
}

const input = (page) => page.locator('[data-testid="chat-input"]');
const suggestCalls = (h) => h.fake.requests().filter((r) => r.method === 'POST' && r.path.endsWith('/suggest-reply'));
const chatFrames = (h) => h.fake.live.received.filter((f) => f.type === 'chat');

async function firstReply(h, page) {
  await openChat(page);
  await input(page).fill('你好');
  await input(page).press('Enter');
  await page.locator('[data-testid="reply-actions"]').waitFor();
}

export const tests = [
  {
    name: 'suggestions: one request per reply, the hint after 3 s, ArrowUp fills it',
    async run(h) {
      useSuggestions(h);
      const { page } = await h.open({ clock: true });
      await firstReply(h, page);
      assert.equal(suggestCalls(h).length, 1);
      assert.notEqual(await input(page).getAttribute('placeholder'), '再来一版更活泼的（按 ↑ 填入）');
      await page.clock.runFor(3000);
      await waitFor(async () => (await input(page).getAttribute('placeholder')) === '再来一版更活泼的（按 ↑ 填入）', { what: 'the hint' });
      // from nowhere in particular, too
      await input(page).evaluate((box) => box.blur());
      await page.keyboard.press('ArrowUp');
      assert.equal(await input(page).inputValue(), '再来一版更活泼的');
      assert.equal(suggestCalls(h).length, 1);
    },
  },
  {
    name: 'suggestions: the first three labelled actions show; one sends its message',
    async run(h) {
      useSuggestions(h);
      const { page } = await h.open();
      await firstReply(h, page);
      assert.deepEqual(await page.locator('[data-testid="reply-actions"] button').allInnerTexts(), ['换个风格', '出海报', '先这样吧']);
      // the action's reply stays open, so nothing else can send meanwhile: a double click sends once
      h.fake.chat.setScenario({ match: { input: '换成卡通风格' }, steps: [{ afterMs: 0, frame: { type: 'assistant.delta', text: '卡通版在做' } }] });
      await page.getByRole('button', { name: '换个风格' }).dblclick();
      await page.getByText('卡通版在做').waitFor();
      assert.deepEqual(chatFrames(h).map((f) => f.input), ['你好', '换成卡通风格']);
    },
  },
  {
    name: 'suggestions: "先这样吧" ends the reply, also after a reload',
    async run(h) {
      useSuggestions(h);
      const { page } = await h.open();
      await firstReply(h, page);
      await page.getByRole('button', { name: '先这样吧' }).click();
      await page.getByText('好的，先到这里，有需要随时说。').waitFor();
      await page.reload();
      await openChat(page);
      await page.getByText('好的，先到这里，有需要随时说。').waitFor();
      assert.equal(await page.locator('[data-testid="reply-actions"]').count(), 0);
    },
  },
];
