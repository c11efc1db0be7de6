// The send queue in Chromium (studio layout of the own brand): messages written while a reply runs
// wait on the device, can be reordered, edited, deleted, steered or held, and drain one by one.
import assert from 'node:assert/strict';
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { sendQueueData } from '@quillmar/fake-device/services/conversations.js';
import { waitFor } from '../harness.mjs';

const SESSION = { id: 'session-designer', agent_id: 'image-designer', title: '图片设计师', created_at: '2026-12-10T01:00:00Z', updated_at: '2026-12-10T01:00:00Z' };
const TOPIC = { id: 'topic-q', session_id: SESSION.id, title: '图片设计师', created_at: '2026-12-10T01:00:00Z', updated_at: '2026-12-10T01:00:00Z' };
// a reply that streams and then waits until the test ends it
const OPEN_REPLY = { match: { input: '第一条' }, steps: [{ afterMs: 0, frame: { type: 'heartbeat' } }, { afterMs: 5, frame: { type: 'assistant.delta', text: '在写' } }] };

function useQueue(h) {
  const ui = defaultUiData();
  h.fake.state.ui = { ...ui, sessions: [SESSION], topics: [TOPIC], brand: { ...ui.brand, layoutVariant: 'studio' } };
  h.fake.chat.setScenario(OPEN_REPLY);
  return sendQueueData(h.fake.state);
}

async function openRunning(h, options) {
  const opened = await h.open(options);
  const { page } = opened;
  await page.locator('[data-testid="sidebar-search"]').click();
  await page.locator('[cmdk-item]:has-text("图片设计师")').first().click();
  await page.locator('[data-testid="chat-screen"]').waitFor({ state: 'visible' });
  await type(page, '第一条');
  await waitFor(() => chatFrames(h).length === 1, { what: 'the running reply' });
  await page.getByText('在写').waitFor();
  return opened;
}

async function type(page, text) {
  await page.locator('[data-testid="chat-input"]').fill(text);
  await page.locator('[data-testid="chat-input"]').press('Enter');
}

const chatFrames = (h) => h.fake.live.received.filter((f) => f.type === 'chat');
const endReply = (h) => h.fake.live.push({ type: 'done', conv_id: TOPIC.id, topic_id: TOPIC.id, finish: 'stop' });
const items = (page) => page.locator('[data-testid="queue-item"]');
const queueCalls = (h, method) => h.fake.requests().filter((r) => r.method === method && r.path.includes('/queue/'));

// a one-pixel picture pasted into the message box, as from the clipboard
async function pastePicture(page) {
  await page.locator('[data-testid="chat-input"]').evaluate((box) => {
    const bytes = Uint8Array.from(atob('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg=='), (c) => c.charCodeAt(0));
    const data = new DataTransfer();
    data.items.add(new File([bytes], 'pasted.png', { type: 'image/png' }));
    box.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  });
}
const stored = (store) => (store.items[TOPIC.id] ?? []).map((r) => r.text);

export const tests = [
  {
    name: 'queue: messages wait while a reply runs, are reordered and edited, and drain after done',
    async run(h) {
      const store = useQueue(h);
      const { page } = await openRunning(h);
      await type(page, '第二条');
      await type(page, '第三条');
      await page.getByText('排队中 · 2 条，当前回复结束后依次发送').waitFor();
      assert.equal(await page.locator('[data-testid="chat-input"]').inputValue(), '');
      await waitFor(() => stored(store).length === 2, { what: 'the stored items' });
      await items(page).nth(1).getByRole('button', { name: '上移' }).click();
      await waitFor(() => JSON.stringify(store.items[TOPIC.id].map((r) => [r.text, r.sort_key < store.items[TOPIC.id].find((o) => o.text === '第二条').sort_key])).includes('["第三条",true]'), { what: 'the new order key' });
      await items(page).nth(0).getByRole('button', { name: '编辑' }).click();
      await page.getByRole('textbox', { name: '编辑排队消息' }).fill(' 第三条改 ');
      await page.getByRole('textbox', { name: '编辑排队消息' }).press('Enter');
      await waitFor(() => stored(store).includes('第三条改'), { what: 'the edit stored' });
      endReply(h);
      await waitFor(() => chatFrames(h).length === 2, { what: 'the first drained item' });
      assert.equal(chatFrames(h)[1].input, '第三条改');
      assert.deepEqual(stored(store), ['第二条']);
    },
  },
  {
    name: 'queue: an item another window took is not sent; delete removes it on the device',
    async run(h) {
      const store = useQueue(h);
      const { page } = await openRunning(h);
      await type(page, '第二条');
      await type(page, '第三条');
      await waitFor(() => stored(store).length === 2, { what: 'the stored items' });
      await items(page).nth(1).getByRole('button', { name: '删除' }).click();
      await waitFor(() => stored(store).length === 1, { what: 'the delete' });
      store.items[TOPIC.id] = [];
      endReply(h);
      await waitFor(async () => (await items(page).count()) === 0, { what: 'the claim that lost' });
      assert.equal(chatFrames(h).length, 1);
    },
  },
  {
    name: 'queue: a 404 list keeps the queue in page memory; stop holds the waiting items',
    async run(h) {
      const store = useQueue(h);
      store.missing = true;
      const { page } = await openRunning(h);
      await type(page, '第二条');
      await items(page).first().waitFor();
      await page.getByRole('button', { name: '停止' }).click();
      await page.getByText('已停止，不自动发送').waitFor();
      assert.equal(h.fake.requests().filter((r) => r.method === 'PUT' && r.path.includes('/queue/')).length, 0);
      await items(page).first().getByRole('button', { name: '立即发送' }).click();
      await waitFor(() => chatFrames(h).length === 2, { what: 'the send by hand' });
      assert.equal(chatFrames(h)[1].input, '第二条');
    },
  },
  {
    name: 'queue: "插入当前回复" steers the item into the running reply and removes it',
    async run(h) {
      const store = useQueue(h);
      const { page } = await openRunning(h);
      await type(page, '补充一句');
      await waitFor(() => stored(store).length === 1, { what: 'the stored item' });
      await items(page).first().getByRole('button', { name: '插入当前回复' }).click();
      await waitFor(() => h.fake.live.received.some((f) => f.type === 'chat.steer'), { what: 'the steer' });
      await waitFor(async () => (await items(page).count()) === 0, { what: 'the applied item gone' });
      await waitFor(() => stored(store).length === 0, { what: 'the device copy deleted' });
    },
  },
  {
    name: 'queue: "撤回" turns into "来不及撤回，会照常带上" after 3 s',
    async run(h) {
      useQueue(h);
      h.fake.chat.configure({ steer: { mode: 'accept' } });
      const { page } = await openRunning(h, { clock: true });
      await type(page, '补充一句');
      await items(page).first().getByRole('button', { name: '插入当前回复' }).click();
      await page.getByText('等手头这一步做完就带上').waitFor();
      await page.getByRole('button', { name: '撤回' }).click();
      await page.getByText('撤回中…').waitFor();
      await page.clock.runFor(3000);
      await page.getByText('来不及撤回，会照常带上').waitFor();
    },
  },
  {
    name: 'queue: "移到最前" puts an item first with a key below the first one',
    async run(h) {
      const store = useQueue(h);
      const { page } = await openRunning(h);
      for (const text of ['第二条', '第三条', '第四条']) await type(page, text);
      await waitFor(() => stored(store).length === 3, { what: 'the stored items' });
      await items(page).nth(0).getByRole('button', { name: '移到最前' }).waitFor();
      assert.equal(await items(page).nth(0).getByRole('button', { name: '移到最前' }).isDisabled(), true);
      await items(page).nth(2).getByRole('button', { name: '移到最前' }).click();
      await waitFor(async () => (await items(page).nth(0).textContent()).includes('第四条'), { what: 'the new first row' });
      const keyOf = (text) => store.items[TOPIC.id].find((r) => r.text === text).sort_key;
      await waitFor(() => keyOf('第四条') < keyOf('第二条'), { what: 'the stored key' });
      endReply(h);
      await waitFor(() => chatFrames(h).length === 2, { what: 'the first drained item' });
      assert.equal(chatFrames(h)[1].input, '第四条');
    },
  },
  {
    name: 'queue: a supplement while running is queued and steered with supplementOf; when idle it is sent at once',
    async run(h) {
      const store = useQueue(h);
      const { page } = await openRunning(h);
      const sentId = await page.locator('[data-testid="chat-message"][data-role="user"]').last().getAttribute('data-message-id');
      const sent = page.locator(`[data-message-id="${sentId}"]`);
      await sent.hover();
      await sent.getByRole('button', { name: '补充', exact: true }).click();
      await page.getByRole('textbox', { name: '补充内容' }).fill('顺便加上预算');
      await page.getByRole('textbox', { name: '补充内容' }).press('Enter');
      const steer = await waitFor(() => h.fake.live.received.find((f) => f.type === 'chat.steer'), { what: 'the steer' });
      assert.equal(steer.input, '顺便加上预算');
      const put = await waitFor(() => h.fake.requests().find((r) => r.method === 'PUT' && r.path.includes('/queue/')), { what: 'the queued copy' });
      assert.equal(JSON.parse(put.body).payload.supplementOf, sentId);
      await waitFor(async () => (await items(page).count()) === 0, { what: 'the applied item gone' });
      await waitFor(() => stored(store).length === 0, { what: 'the device copy deleted' });
      endReply(h);
      await page.getByRole('button', { name: '停止' }).waitFor({ state: 'detached' });
      const last = page.locator('[data-testid="chat-message"][data-role="user"]').last();
      await last.hover();
      await last.getByRole('button', { name: '补充', exact: true }).click();
      await page.getByRole('textbox', { name: '补充内容' }).fill('再补一句');
      await page.getByRole('textbox', { name: '补充内容' }).press('Enter');
      await waitFor(() => chatFrames(h).some((f) => f.input === '再补一句'), { what: 'the supplement sent' });
      await page.locator('[data-testid="chat-message"][data-role="user"]').last().locator('span:text-is("补充")').waitFor();
    },
  },
  {
    name: 'queue: a pasted picture waits in the page only and still goes out with its image',
    async run(h) {
      useQueue(h);
      const { page } = await openRunning(h);
      endReply(h);
      // the picture is pasted while idle; a regenerated reply then runs and the message waits
      const regenerate = page.locator('[data-testid="chat-message"][data-role="assistant"]').last().locator('button:has-text("重新生成")');
      await regenerate.waitFor();
      await pastePicture(page);
      await page.locator('[data-testid="chat-input"]').fill('带图的');
      await regenerate.click();
      await waitFor(() => chatFrames(h).length === 2, { what: 'the regenerated reply' });
      await page.locator('[data-testid="chat-input"]').press('Enter');
      await items(page).filter({ hasText: '刷新后需重新添加图片' }).waitFor();
      assert.equal(queueCalls(h, 'PUT').length, 0);
      assert.ok(!(await page.evaluate(() => Object.keys(localStorage).some((key) => localStorage.getItem(key).includes('带图的')))), 'nothing in local storage');
      endReply(h);
      await waitFor(() => chatFrames(h).length === 3, { what: 'the drained item' });
      assert.equal(chatFrames(h)[2].input, '带图的');
      assert.equal(chatFrames(h)[2].images.length, 1);
      assert.equal(queueCalls(h, 'PUT').length + queueCalls(h, 'DELETE').length, 0);
    },
  },
  {
    name: 'queue: "topic_queue.updated" of this topic reloads the list',
    async run(h) {
      const store = useQueue(h);
      const { page } = await openRunning(h);
      store.items[TOPIC.id] = [{ id: 'q-1-abcdef', text: '别的窗口加的', payload: {}, sort_key: 1, held: false }];
      h.fake.live.push({ type: 'topic_queue.updated', payload: { id: 'topic-other' } });
      h.fake.live.push({ type: 'topic_queue.updated', payload: { id: TOPIC.id } });
      await items(page).filter({ hasText: '别的窗口加的' }).waitFor();
      assert.equal(await items(page).count(), 1);
    },
  },
];
