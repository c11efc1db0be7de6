// The studio composer's two-tab picker in Chromium: library files paged and filtered, local files
// picked beside them, cards the turn's rules keep out, and the chosen files landing in the draft.
import assert from 'node:assert/strict';
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { addFile } from '@quillmar/fake-device/services/files.js';
import { waitFor } from '../harness.mjs';

const SESSION = { id: 'session-designer', agent_id: 'image-designer', title: '图片设计师', created_at: '2026-12-10T01:00:00Z', updated_at: '2026-12-10T01:00:00Z' };
const TOPIC = { id: 'topic-s', session_id: SESSION.id, title: '海报' };

const visible = (page, selector) => page.locator(selector).first().waitFor({ state: 'visible', timeout: 10000 });
const at = (day) => `2026-03-${String(day).padStart(2, '0')}T00:00:00Z`;

function seedLibrary(state) {
  for (let i = 1; i <= 8; i++) addFile(state, { name: `图${i}.png`, mime: 'image/png', size: 10, created_at: at(10 + i) });
  addFile(state, { name: '片.mp4', mime: 'video/mp4', size: 10, created_at: at(9) });
  addFile(state, { name: '方案.pdf', mime: 'application/pdf', size: 2048, created_at: at(8) });
  addFile(state, { name: '包.zip', mime: 'application/zip', size: 10, created_at: at(30) });
  addFile(state, { name: '歌.mp3', mime: 'audio/mpeg', size: 10, created_at: at(30) });
}

async function openStudioChat(h) {
  const ui = defaultUiData();
  h.fake.state.ui = { ...ui, sessions: [SESSION], topics: [TOPIC], brand: { ...ui.brand, layoutVariant: 'studio' } };
  seedLibrary(h.fake.state);
  const { page } = await h.open();
  await page.locator('[data-testid="sidebar-search"]').click();
  await page.locator('[cmdk-item]:has-text("图片设计师")').first().click();
  await visible(page, '[data-testid="chat-screen"]');
  return page;
}

const picker = (page) => page.locator('[data-testid="tabbed-picker"]');
const cards = (page) => picker(page).locator('[data-testid="picker-card"]');
const cardNames = (page) => cards(page).locator('span.truncate.text-sm').allInnerTexts();

export const tests = [
  {
    name: 'studio picker: library pages and filters, blocked cards say why, local files join the choice and reach the draft',
    async run(h) {
      const page = await openStudioChat(h);
      await page.locator('[data-testid="upload-menu-trigger"]').click();
      await visible(page, '[data-testid="tabbed-picker"]:has-text("本地：从电脑选择图片、视频或文件；资源库：选择已上传的文档、图片或视频。")');
      await visible(page, '[data-testid="picker-local-zone"]:has-text("点击选择或拖拽文件到这里")');

      await picker(page).getByRole('tab', { name: '资源库' }).click();
      await waitFor(async () => (await cards(page).count()) === 8, { what: 'a page of eight' });
      assert.deepEqual(await cardNames(page), ['图8.png', '图7.png', '图6.png', '图5.png', '图4.png', '图3.png', '图2.png', '图1.png']);
      await picker(page).locator('button:has-text("下一页")').click();
      await waitFor(async () => JSON.stringify(await cardNames(page)) === JSON.stringify(['片.mp4', '方案.pdf']), { what: 'the second page without archives or audio' });

      // a video chosen keeps documents out, with the reason on click
      await cards(page).filter({ hasText: '片.mp4' }).click();
      await visible(page, '[data-testid="picker-footer"]:has-text("已选择 1 个文件（图片 0 · 视频 1 · 文件 0）")');
      await visible(page, '[data-testid="picker-card"][aria-disabled="true"]:has-text("方案.pdf"):has-text("不能和图片、视频一起发")');
      await cards(page).filter({ hasText: '方案.pdf' }).click({ force: true }); // a blocked card still takes clicks
      await visible(page, '[data-sonner-toast]:has-text("无法添加"):has-text("不能和图片、视频一起发")');
      assert.equal(await cards(page).filter({ hasText: '方案.pdf' }).getAttribute('aria-pressed'), 'false');

      await picker(page).getByLabel('按类型筛选').selectOption({ label: '其他' });
      await visible(page, '[data-testid="tabbed-picker"]:has-text("这个分类下还没有文件。")');
      await picker(page).getByLabel('按类型筛选').selectOption({ label: '图片' });
      await picker(page).getByPlaceholder('搜索/新建').fill('图3');
      await waitFor(async () => JSON.stringify(await cardNames(page)) === JSON.stringify(['图3.png']), { what: 'the searched image' });
      await cards(page).first().click();

      // local: audio refused, the picture listed and chosen at once
      await picker(page).getByRole('tab', { name: '本地' }).click();
      await page.locator('[data-testid="picker-local-input"]').setInputFiles([
        { name: '本地.png', mimeType: 'image/png', buffer: Buffer.from('png') },
        { name: '录音.mp3', mimeType: 'audio/mpeg', buffer: Buffer.from('mp3') },
      ]);
      await visible(page, '[data-sonner-toast]:has-text("部分文件暂不支持，没有加进来")');
      assert.deepEqual(await cardNames(page), ['本地.png']);
      await visible(page, '[data-testid="picker-footer"]:has-text("已选择 3 个文件（图片 2 · 视频 1 · 文件 0）")');
      await picker(page).locator('button:has-text("添加（3）")').click();
      await picker(page).waitFor({ state: 'detached', timeout: 10000 });
      await waitFor(async () => (await page.locator('[data-testid="composer-attachment"]').count()) === 3, { what: 'three attachments' });

      // what the draft holds is shown as added; documents stay out beside its pictures
      await page.locator('[data-testid="upload-menu-trigger"]').click();
      await picker(page).getByRole('tab', { name: '资源库' }).click();
      await picker(page).locator('button:has-text("下一页")').click();
      await visible(page, '[data-testid="picker-card"]:has-text("片.mp4"):has-text("已添加")');
      await visible(page, '[data-testid="picker-card"][aria-disabled="true"]:has-text("方案.pdf"):has-text("输入框已有图片或视频，需单独发送")');
      await page.keyboard.press('Escape');
      await picker(page).waitFor({ state: 'detached', timeout: 10000 });
    },
  },
];
