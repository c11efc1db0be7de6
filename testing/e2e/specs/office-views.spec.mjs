// Office files outside the preview dialog's text paths, in Chromium: the resource viewer draws
// slides with the slide renderer and Word files cleaned, the composer's attachment thumbnails
// draw device and local documents, and none of them lets slide text act as markup or fetches an
// outside picture.
import assert from 'node:assert/strict';
import { addFile } from '@quillmar/fake-device/services/files.js';
import { POSTER_TOPIC, openChat, visible } from '../chatKit.mjs';
import { hostileDeck } from '../officeFixtures.mjs';
import { hostileDocx, legacyWorkbook, styledWorkbook, textPdf, zipBomb } from '../previewFixtures.mjs';

const PPTX = 'application/vnd.openxmlformats-officedocument.presentationml.presentation';
const DOCX = 'application/vnd.openxmlformats-officedocument.wordprocessingml.document';
const OUTSIDE = ['/dl/slide-text.png', '/dl/slide-picture.png', '/dl/pic.png'];

// only these documents' addresses count: the outside origin is shared with other specs' late requests
const outsideRequests = (h) => h.fake.foreign.requests.filter((r) => OUTSIDE.includes(r.path));

export const tests = [
  {
    name: 'office views: the resource viewer draws a deck and a Word file with no markup from their text and no outside picture',
    async run(h) {
      addFile(h.fake.state, { name: '路演.pptx', mime: PPTX, content: hostileDeck(h.fake.foreign.url) });
      addFile(h.fake.state, { name: '合同.docx', mime: DOCX, content: hostileDocx(h.fake.foreign.url) });
      const { page } = await h.open({ viewport: { width: 1400, height: 900 } });
      await visible(page, '[data-testid="main-layout"]');
      await page.locator('[data-nav="files"]').click();
      await visible(page, '[data-testid="files-workspace"]');
      await page.locator('[data-testid="file-grid"] >> text=路演.pptx').click();
      await visible(page, '[data-testid="resource-viewer"][data-kind="slides"]');
      const deck = page.locator('[data-testid="slide-deck"]');
      await deck.locator('text=开场白').waitFor({ timeout: 20000 });
      assert.match(await deck.innerText(), /<img src="[^"]*\/dl\/slide-text\.png">开场白/);
      assert.equal(await deck.locator('img[src^="http"], iframe, script').count(), 0);
      await page.getByRole('button', { name: '返回' }).click();
      await page.locator('[data-testid="file-grid"] >> text=合同.docx').click();
      await page.locator('[data-testid="word-preview"] >> text=合同正文').waitFor({ timeout: 20000 });
      assert.doesNotMatch(await page.locator('[data-testid="word-preview"]').innerHTML(), /javascript:|\/dl\/pic\.png/);
      assert.deepEqual(outsideRequests(h), []);
    },
  },
  {
    name: 'office views: a device deck added in the composer gets a drawn thumbnail and opens its slide texts in the dialog',
    async run(h) {
      addFile(h.fake.state, { name: '路演.pptx', mime: PPTX, size: 4096, content: hostileDeck(h.fake.foreign.url) });
      const page = await openChat(h, POSTER_TOPIC);
      await page.locator('[data-testid="upload-menu-trigger"]').click();
      await page.locator('[data-testid="upload-menu"] button:has-text("更多功能")').click();
      await page.locator('[data-testid="resource-card"]', { hasText: '路演.pptx' }).click();
      await page.locator('[data-testid="resource-picker"] button:has-text("添加（1）")').click();
      const thumbnail = page.locator('[data-testid="composer-attachment-thumbnail"] img');
      await thumbnail.waitFor({ timeout: 30000 });
      assert.match(await thumbnail.getAttribute('src'), /^data:image\/png;base64,/);
      await page.locator('[data-testid="composer-attachment"] button[title="路演.pptx"]').click();
      const dialog = page.locator('[data-testid="file-preview"]');
      await dialog.locator('[data-testid="slide"]').waitFor({ timeout: 15000 });
      assert.match(await dialog.innerText(), /第 1 页[\s\S]*<img src="[^"]*">开场白/);
      await page.keyboard.press('Escape');
      await dialog.waitFor({ state: 'detached' });
      assert.deepEqual(outsideRequests(h), []);
    },
  },
  {
    name: 'office views: local documents added in the composer get drawn thumbnails from their own bytes; a zip bomb gets a tile',
    async run(h) {
      const page = await openChat(h, POSTER_TOPIC);
      await page.locator('[data-testid="composer-file-input"]').setInputFiles([
        { name: '报告.pdf', mimeType: 'application/pdf', buffer: textPdf(2) },
        { name: '旧表.xls', mimeType: 'application/vnd.ms-excel', buffer: legacyWorkbook() },
        { name: '销售.xlsx', mimeType: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', buffer: await styledWorkbook(20) },
        { name: '路演.pptx', mimeType: PPTX, buffer: hostileDeck(h.fake.foreign.url) },
        { name: '炸弹.xlsx', mimeType: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', buffer: zipBomb({ lying: true }) },
      ]);
      const chip = (name) => page.locator('[data-testid="composer-attachment"]', { hasText: name }).locator('[data-testid="composer-attachment-thumbnail"]');
      for (const name of ['报告.pdf', '旧表.xls', '销售.xlsx', '路演.pptx']) {
        const image = chip(name).locator('img');
        await image.waitFor({ timeout: 30000 });
        assert.match(await image.getAttribute('src'), /^data:image\/png;base64,/, name);
      }
      await chip('炸弹.xlsx').locator('[data-testid="thumbnail-tile"]').waitFor({ timeout: 30000 });
      assert.deepEqual(outsideRequests(h), []);
    },
  },
];
