// Documents in Chromium: the insert menu, automatic saving, links and export.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { addPage, documentsData } from '@quillmar/fake-device/services/documents.js';
import { waitFor } from '../harness.mjs';

const visible = (page, selector) => page.locator(selector).first().waitFor({ state: 'visible', timeout: 10000 });

async function openDocuments(h, { clock = false } = {}) {
  const { page } = await h.open({ clock });
  await visible(page, '[data-testid="main-layout"]');
  await page.keyboard.press('Control+k');
  await visible(page, '[data-testid="command-palette"]');
  await page.keyboard.type('文稿');
  await waitFor(async () => (await page.locator('[cmdk-item]').count()) === 1, { what: 'one entry' });
  await page.keyboard.press('Enter');
  await visible(page, '[data-testid="documents-screen"]');
  await visible(page, '[data-testid="doc-editor"]');
  if (clock) await page.clock.pauseAt(Date.now() + 1000);
  return page;
}

const saves = (h, id) => h.fake.requests().filter((r) => r.method === 'PUT' && r.path === `/api/pages/${id}`).map((r) => JSON.parse(r.body));

async function typeInEditor(page, text) {
  const editor = page.locator('[data-testid="doc-editor"]');
  await editor.click();
  await page.keyboard.press('End');
  await page.keyboard.type(text);
}

const slashLabels = (page) => page.locator('[data-testid="slash-menu"] [role="option"] span:first-child').allInnerTexts();

export const tests = [
  {
    name: 'documents: "/ta", "/x" and "a/h" in the editor behave as the insert menu says',
    async run(h) {
      addPage(h.fake.state, { title: '草稿', content: '<p></p>' });
      const page = await openDocuments(h);
      await visible(page, '[data-testid="doc-editor"]');
      await typeInEditor(page, '/ta');
      await visible(page, '[data-testid="slash-menu"]');
      assert.deepEqual(await slashLabels(page), ['表格']);
      await page.keyboard.press('Enter');
      await visible(page, '[data-testid="doc-editor"] table th');
      assert.equal(await page.locator('[data-testid="doc-editor"] table tr').count(), 3);
      assert.equal((await page.locator('[data-testid="doc-editor"]').innerText()).includes('/ta'), false);
      await page.locator('[data-testid="doc-editor"] p').last().click();
      await page.keyboard.press('Control+End');
      await page.keyboard.type('/x');
      await visible(page, '[data-testid="slash-menu"]');
      assert.deepEqual(await slashLabels(page), ['TeX 公式']);
      await page.keyboard.press('Escape');
      assert.equal(await page.locator('[data-testid="slash-menu"]').count(), 0);
      await page.keyboard.press('Enter');
      await page.keyboard.type('a/h');
      assert.equal(await page.locator('[data-testid="slash-menu"]').count(), 0);
      await page.keyboard.type(' /z');
      assert.equal(await page.locator('[data-testid="slash-menu"]').count(), 0);
    },
  },
  {
    name: 'documents: a title and text typed within 700 ms are saved once; a page switch never sends one page to another',
    async run(h) {
      const first = addPage(h.fake.state, { title: '第一篇', content: '<p>一</p>' });
      const second = addPage(h.fake.state, { title: '第二篇', content: '<p>二</p>' });
      const page = await openDocuments(h, { clock: true });
      await visible(page, '[data-testid="doc-editor"]:has-text("一")');
      await page.getByRole('textbox', { name: '标题' }).fill('第一篇改');
      await typeInEditor(page, '加');
      await page.clock.runFor(699);
      assert.deepEqual(saves(h, first.id), []);
      await page.clock.runFor(1);
      await waitFor(() => saves(h, first.id).length === 1, { what: 'one save' });
      assert.deepEqual(saves(h, first.id), [{ title: '第一篇改', content: '<p>一加</p>' }]);
      await visible(page, 'text=已保存');

      // within the delay the user switches pages: the pending text goes to its own page at once
      await typeInEditor(page, '甲');
      await page.locator(`[data-page="${second.id}"] button`).first().click();
      await visible(page, '[data-testid="doc-editor"]:has-text("二")');
      await waitFor(() => saves(h, first.id).length === 2, { what: 'flushed save' });
      assert.deepEqual(saves(h, first.id)[1], { title: '第一篇改', content: '<p>一加甲</p>' });
      await typeInEditor(page, '乙');
      await page.clock.runFor(700);
      await waitFor(() => saves(h, second.id).length === 1, { what: 'second page save' });
      assert.deepEqual(saves(h, second.id), [{ title: '第二篇', content: '<p>二乙</p>' }]);
      assert.equal(saves(h, first.id).length, 2);
      assert.equal(documentsData(h.fake.state).pages[0].content, '<p>一加甲</p>');
    },
  },
  {
    name: 'documents: a javascript: link is refused and a stored one is dropped on load',
    async run(h) {
      addPage(h.fake.state, { title: '链接', content: '<p>点<a href="javascript:alert(1)">这里</a>，或看 <a href="#top">目录</a></p>' });
      const page = await openDocuments(h);
      await visible(page, '[data-testid="doc-editor"]:has-text("这里")');
      assert.equal(await page.locator('[data-testid="doc-editor"] a[href^="javascript"]').count(), 0);
      assert.equal(await page.locator('[data-testid="doc-editor"] a[href="#top"]').count(), 1, 'a harmless anchor is kept');
      await page.locator('[data-testid="doc-editor"]').click();
      await page.keyboard.press('Control+End');
      await page.keyboard.type(' 官网');
      await page.keyboard.down('Shift');
      for (let i = 0; i < 2; i++) await page.keyboard.press('ArrowLeft');
      await page.keyboard.up('Shift');
      await visible(page, '[data-testid="selection-toolbar"]');
      await page.locator('[data-testid="selection-toolbar"]').getByRole('button', { name: '链接' }).click();
      await page.getByTestId('dialog-prompt-input').fill('javascript:alert(document.cookie)');
      await page.getByTestId('dialog-prompt-input').press('Enter');
      await visible(page, '[data-testid="dialog"]:has-text("仅支持 http、https、mailto 或 quillmar 链接。")');
      await page.locator('[data-testid="dialog"]').getByRole('button', { name: '确定' }).click();
      assert.equal(await page.locator('[data-testid="doc-editor"] a').count(), 1);
    },
  },
  {
    name: 'documents: an export with the title </title><script>x</script> downloads escaped',
    async run(h) {
      addPage(h.fake.state, { title: '</title><script>x</script>', content: '<p>正文<script>bad()</script></p>' });
      const page = await openDocuments(h);
      await visible(page, '[data-testid="doc-editor"]:has-text("正文")');
      await page.getByRole('button', { name: '更多' }).click();
      const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('menuitem', { name: '导出' }).click()]);
      assert.equal(download.suggestedFilename(), 'titlescriptxscript.html');
      const text = readFileSync(await download.path(), 'utf8');
      assert.match(text, /^<!DOCTYPE html>/);
      assert.match(text, /<meta charset="utf-8">/);
      assert.match(text, /<title>&lt;\/title&gt;&lt;script&gt;x&lt;\/script&gt;<\/title>/);
      assert.match(text, /<h1>&lt;\/title&gt;&lt;script&gt;x&lt;\/script&gt;<\/h1>/);
      assert.equal(text.includes('<script>'), false, 'content comes from the editor, not the raw text');
      await visible(page, 'text=文稿已开始下载');
    },
  },
];
