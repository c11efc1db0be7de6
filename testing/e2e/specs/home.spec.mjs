// The home composer in Chromium: the first message starts a conversation, "@" picks an employee,
// attachments title the session and open their preview, example prompts play in the empty box, and
// the skill bar opens BOSS's skills.
import assert from 'node:assert/strict';
import { defaultUiData, uiData } from '@quillmar/fake-device/services/ui.js';
import { waitFor } from '../harness.mjs';
import { dropPosition, emitHostEvent, hostCalls, hostListening, installDropHost } from '../host-double.mjs';

const input = (page) => page.locator('[data-testid="home-input"]');
const sessionPosts = (h) => h.fake.requests().filter((r) => r.method === 'POST' && r.path === '/api/sessions').map((r) => JSON.parse(r.body));
const chatFrames = (h) => h.fake.live.received.filter((f) => f.type === 'chat');

async function openHome(h, options) {
  const opened = await h.open(options);
  await opened.page.locator('[data-nav="home"]').click();
  await input(opened.page).waitFor({ state: 'visible' });
  return opened;
}

export const tests = [
  {
    name: 'home: the first send creates the session with BOSS and the chat view sends the draft once',
    async run(h) {
      const { page } = await openHome(h);
      await input(page).fill('帮我写一份周末活动方案');
      await input(page).press('Enter');
      await waitFor(() => chatFrames(h).length === 1, { what: 'the first turn' });
      assert.deepEqual(sessionPosts(h), [{ agent_id: 'boss', title: '帮我写一份周末活动方案' }]);
      assert.equal(chatFrames(h)[0].input, '帮我写一份周末活动方案');
      // the reply settles the turn; the hand-over must not have produced a second one meanwhile
      await page.locator('[data-testid="chat-message"][data-role="assistant"]').last().waitFor({ state: 'visible' });
      await waitFor(() => h.fake.state.messages.some((m) => m.role === 'assistant'), { what: 'the stored reply' });
      assert.equal(chatFrames(h).length, 1, 'sent once');
      assert.equal(h.fake.state.messages.filter((m) => m.role === 'user').length, 1);
    },
  },
  {
    name: 'home: without BOSS the first send ensures it once',
    async run(h) {
      uiData(h.fake.state).agents = uiData(h.fake.state).agents.filter((a) => a.role !== 'master');
      const { page } = await openHome(h);
      await waitFor(() => h.fake.requests().some((r) => r.path === '/api/agents/ensure-master'), { what: 'ensure-master' });
      await input(page).fill('你好');
      await page.locator('[data-testid="home-send"]').click();
      await waitFor(() => sessionPosts(h).length === 1, { what: 'the session' });
      assert.equal(sessionPosts(h)[0].agent_id, 'boss');
      assert.equal(h.fake.requests().filter((r) => r.path === '/api/agents/ensure-master').length, 1);
    },
  },
  {
    name: 'home: "@" picks an employee by keys; a mention alone is not sent',
    async run(h) {
      const { page } = await openHome(h);
      await input(page).pressSequentially('@图');
      await page.getByRole('listbox', { name: '选择数字员工' }).waitFor();
      assert.equal(await page.getByRole('option').count(), 1);
      assert.match(await page.getByRole('option').innerText(), /图片设计师/);
      await input(page).press('Enter');
      assert.equal(await input(page).inputValue(), '@图片设计师 ');
      await page.locator('[data-testid="home-mention"]').waitFor({ state: 'attached' });
      await input(page).press('Enter');
      await input(page).pressSequentially('出一张海报');
      await input(page).press('Enter');
      await waitFor(() => sessionPosts(h).length > 0, { what: 'the session' });
      // the Enter on the bare mention sent nothing: this is the only session
      assert.deepEqual(sessionPosts(h), [{ agent_id: 'image-designer', title: '出一张海报' }]);
      await waitFor(() => chatFrames(h).length === 1, { what: 'the turn' });
      assert.equal(chatFrames(h)[0].input, '出一张海报');
    },
  },
  {
    name: 'home: Backspace removes the whole mention',
    async run(h) {
      const { page } = await openHome(h);
      await input(page).pressSequentially('@图');
      await input(page).press('Tab');
      await input(page).press('Backspace');
      assert.equal(await input(page).inputValue(), '');
    },
  },
  {
    name: 'home: a document alone titles the session; an image is not added beside it',
    async run(h) {
      const { page } = await openHome(h);
      const file = page.locator('[data-testid="home-file-input"]');
      await file.setInputFiles({ name: '门店周报-十二月第三周汇总表格.txt', mimeType: 'text/plain', buffer: Buffer.from('销量 100') });
      await page.locator('[data-testid="home-attachment"]').waitFor();
      await file.setInputFiles({ name: 'a.png', mimeType: 'image/png', buffer: Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==', 'base64') });
      await page.getByText('文档需单独发送').waitFor();
      assert.equal(await page.locator('[data-testid="home-attachment"]').count(), 1);
      await page.locator('[data-testid="home-send"]').click();
      await waitFor(() => sessionPosts(h).length === 1, { what: 'the session' });
      assert.equal(sessionPosts(h)[0].title, '门店周报-十二月第三周汇总表格.txt'.slice(0, 24));
    },
  },
  {
    name: 'home: attachments show two chips, then "+{n}" for the rest',
    async run(h) {
      const { page } = await openHome(h);
      const files = ['一.txt', '二.md', '三.csv', '四'].map((name) => ({ name, mimeType: 'text/plain', buffer: Buffer.from(name) }));
      await page.locator('[data-testid="home-file-input"]').setInputFiles(files);
      await page.getByRole('button', { name: '显示另外 2 个附件' }).waitFor();
      assert.equal(await page.locator('[data-testid="home-attachment"]').count(), 2);
      assert.deepEqual(await page.locator('[data-testid="home-attachment"]').allInnerTexts(), ['TXT\n一.txt', 'MD\n二.md']);
      await page.getByRole('button', { name: '显示另外 2 个附件' }).click();
      assert.equal(await page.locator('[data-testid="home-attachment"]').count(), 4);
      assert.match(await page.locator('[data-testid="home-attachment"]').nth(3).innerText(), /文件/);
      await page.locator('[data-testid="home-attachment-open"]').first().click();
      const preview = page.locator('[data-testid="file-preview"]');
      await preview.locator('[data-testid="text-preview"]').waitFor();
      assert.equal(await preview.locator('[data-testid="text-preview"]').innerText(), '一.txt');
      await page.keyboard.press('Escape');
      await preview.waitFor({ state: 'detached' });
    },
  },
  {
    name: 'home: the skill bar opens the skill manager on BOSS’s skills',
    async run(h) {
      const { page } = await openHome(h);
      await page.locator('[data-testid="home-choose-skill"]:not([disabled])').click();
      const manager = page.locator('[data-testid="skill-manager"]');
      await manager.waitFor({ state: 'visible' });
      assert.equal(await manager.locator('[role="tab"][aria-selected="true"]').innerText(), 'Skills');
    },
  },
  {
    name: 'home: example prompts type after 5 s, Tab fills the shown one',
    async run(h) {
      const { page } = await openHome(h, { clock: true });
      assert.equal(await input(page).getAttribute('placeholder'), '提问、创建或开始任务，使用@分配任务给其他智能体');
      await page.clock.runFor(5000);
      await waitFor(async () => /^复.*▍$/.test(await input(page).getAttribute('placeholder')), { what: 'typing starts' });
      await page.clock.runFor(80 * 14);
      await waitFor(async () => (await input(page).getAttribute('placeholder')) === '复刻这个视频，把人物换成男生  · Tab 填入', { what: 'the hint' });
      await input(page).press('Tab');
      assert.equal(await input(page).inputValue(), '复刻这个视频，把人物换成男生');
    },
  },
  {
    name: 'home: with reduced motion the first example shows at once',
    async run(h) {
      const { page } = await openHome(h, { beforeLoad: ({ page }) => page.emulateMedia({ reducedMotion: 'reduce' }) });
      assert.equal(await input(page).getAttribute('placeholder'), '复刻这个视频，把人物换成男生  · Tab 填入');
    },
  },
  {
    name: 'home: files dropped on the desktop client are read through the host with the 50 MiB cap; a failing one is named',
    async run(h) {
      const { page } = await openHome(h, {
        beforeLoad: ({ context }) => installDropHost(context),
      });
      await waitFor(() => hostListening(page, 'drag://drop'), { what: 'the drop listener' });
      const position = await dropPosition(page, '[data-testid="home-composer"]');
      await emitHostEvent(page, 'drag://over', { position });
      await page.getByText('松开以添加文件').waitFor();
      await emitHostEvent(page, 'drag://drop', { paths: ['/home/u/notes.txt', '/home/u/big.pdf'], position });
      await page.locator('[data-testid="home-attachment"]:has-text("notes.txt")').waitFor();
      await page.getByText('big.pdf：文件超过 50MB 上限').waitFor();
      assert.equal(await page.locator('[data-testid="home-attachment"]').count(), 1);
      const reads = await hostCalls(page, 'read_dropped_file');
      assert.deepEqual(reads.map((c) => c.args.maxBytes), [52_428_800, 52_428_800]);
      // a drop outside the box adds nothing
      await emitHostEvent(page, 'drag://drop', { paths: ['/home/u/other.txt'], position: { x: 1, y: 1 } });
      await input(page).fill('看看这个');
      await input(page).press('Enter');
      const frame = await waitFor(() => chatFrames(h)[0], { what: 'the first turn' });
      assert.deepEqual(frame.file_contexts.map((c) => c.name), ['notes.txt']);
    },
  },
  {
    name: 'home: the studio composer fans its pictures, spreads them on hover, removes one and opens the small image dialog',
    async run(h) {
      const ui = defaultUiData();
      h.fake.state.ui = { ...ui, brand: { ...ui.brand, layoutVariant: 'studio' } };
      const { page } = await openHome(h);
      const composer = page.locator('[data-testid="home-composer"]');
      await composer.getByRole('button', { name: '添加图片或文件' }).waitFor();
      const png = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==', 'base64');
      await page.locator('[data-testid="home-file-input"]').setInputFiles(['一', '二', '三'].map((n) => ({ name: `${n}.png`, mimeType: 'image/png', buffer: png })));
      const gallery = page.locator('[data-testid="studio-gallery"]');
      await page.locator('[data-testid="studio-gallery"][data-count="3"]').waitFor();
      const turns = () => gallery.locator('[data-testid="gallery-card"]').evaluateAll((cards) => cards.map((c) => c.parentElement.style.transform));
      assert.deepEqual(await turns(), ['rotate(-12deg)', 'rotate(-9deg)', 'rotate(-6deg)']);
      const offset = () => composer.evaluate((el) => el.style.getPropertyValue('--home-gallery-input-offset'));
      // three cards and the add card, 8 px apart, plus 28 px
      assert.equal(await offset(), `${80 + 3 * 8 + 28}px`);
      const textInset = await page.locator('[data-testid="home-input"]').evaluate((el) => getComputedStyle(el).paddingLeft);
      assert.equal(textInset, `${80 + 3 * 8 + 28}px`);
      await gallery.hover();
      await page.locator('[data-testid="studio-gallery"][data-expanded="true"]').waitFor();
      assert.deepEqual(await turns(), ['rotate(-10deg)', 'rotate(3deg)', 'rotate(-8deg)']);
      assert.ok(parseInt(await offset(), 10) > 80 + 3 * 32 + 50 - 1);
      await gallery.locator('[data-testid="gallery-card"]').nth(1).hover();
      await gallery.getByRole('button', { name: '移除 二.png' }).click();
      await page.locator('[data-testid="studio-gallery"][data-count="2"]').waitFor();
      await gallery.locator('[data-testid="gallery-card"]').first().locator('button').first().click();
      const dialog = page.locator('[data-testid="home-image-dialog"]');
      await dialog.getByText('一.png').waitFor();
      await dialog.getByRole('button', { name: '关闭预览' }).click();
      await dialog.waitFor({ state: 'detached' });
    },
  },
];
