// The shared file preview in Chromium, opened from a task result's "预览": styled sheets read in
// their workers (xlsx from its package parts, xls through the legacy reader), slide texts, PDF pages,
// and files that must not be opened (a locked PDF, zip bombs).
import assert from 'node:assert/strict';
import { addFile } from '@quillmar/fake-device/services/files.js';
import { taskData } from '@quillmar/fake-device/services/tasks.js';
import { bigWorkbook, deck, hostileDocx, legacyWorkbook, textPdf, zipBomb } from '../previewFixtures.mjs';

const JUNE = new Date('2024-06-12T16:00:00Z');


async function openResult(h, files) {
  const ids = files.map((fields) => addFile(h.fake.state, fields).id);
  const task = taskData(h.fake.state).tasks.find((t) => t.id === 'task-deps');
  Object.assign(task, { result: `产出：${ids.map((id) => `file:${id}`).join(' ')}` });
  const { page } = await h.open({ beforeLoad: ({ page }) => page.clock.setFixedTime(JUNE), viewport: { width: 1280, height: 880 } });
  await page.locator('[data-nav="tasks"]').click();
  await page.locator('[data-testid="pending-plan"]', { hasText: '季度复盘' }).click();
  await page.getByRole('tab', { name: '执行结果' }).click();
  return page;
}

async function preview(page, name) {
  await page.locator(`button[title="预览 ${name}"]`).click();
  await page.locator('[data-testid="file-preview"]').waitFor({ state: 'visible' });
}

export const tests = [
  {
    name: 'previews: a 10,000-row xlsx shows 500 rows with the note, styles and a clipped merge',
    async run(h) {
      const page = await openResult(h, [{ name: '明细.xlsx', mime: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', content: await bigWorkbook() }]);
      await preview(page, '明细.xlsx');
      await page.locator('text=当前仅预览前 500 行、100 列，完整内容请打开原文件查看。').waitFor({ timeout: 15000 });
      const first = page.locator('[data-cell="0:0"]');
      assert.equal(await first.innerText(), '第1行');
      assert.equal(await first.evaluate((cell) => getComputedStyle(cell).fontWeight), '700');
      // the grid mounts only what is in view
      assert.ok((await page.locator('[data-cell]').count()) < 200);
      await page.locator('[data-testid="sheet-grid"]').evaluate((grid) => (grid.scrollTop = grid.scrollHeight));
      await page.locator('[data-cell="499:0"]').waitFor();
      const merged = page.locator('[data-cell="498:1"]');
      assert.equal(await merged.innerText(), '合并');
      assert.equal(await merged.evaluate((cell) => cell.style.height), '40px');
    },
  },
  {
    name: 'previews: an xls sheet through its worker, pptx slide texts, Escape closes',
    async run(h) {
      const page = await openResult(h, [
        { name: '旧表.xls', mime: 'application/vnd.ms-excel', content: legacyWorkbook() },
        { name: '讲稿.pptx', mime: 'application/vnd.openxmlformats-officedocument.presentationml.presentation', content: deck() },
      ]);
      await preview(page, '旧表.xls');
      await page.locator('[data-cell="1:0"]:has-text("北京")').waitFor({ timeout: 15000 });
      await page.keyboard.press('Escape');
      await page.locator('[data-testid="file-preview"]').waitFor({ state: 'detached' });
      await preview(page, '讲稿.pptx');
      assert.match(await page.locator('[data-testid="slide"]').innerText(), /^第 1 页\s+开场白$/);
    },
  },
  {
    name: 'previews: a PDF shows one page at a time with paging and zoom',
    async run(h) {
      const page = await openResult(h, [{ name: '报告.pdf', mime: 'application/pdf', content: textPdf(3) }]);
      await preview(page, '报告.pdf');
      const image = page.locator('[data-testid="pdf-page-image"]');
      await image.waitFor({ timeout: 15000 });
      assert.equal(await page.locator('[data-testid="pdf-page"]').innerText(), '1 / 3');
      assert.equal(await image.getAttribute('alt'), '报告.pdf，第 1 页');
      await page.getByRole('button', { name: '下一页' }).click();
      await page.locator('[data-testid="pdf-page-image"][alt="报告.pdf，第 2 页"]').waitFor();
      await page.getByRole('button', { name: '放大' }).click();
      await page.locator('text=125%').waitFor();
      assert.equal(await page.locator('[data-testid="pdf-page-image"]').evaluate((img) => img.style.width), '125%');
    },
  },
  {
    name: 'previews: a docx keeps its text but not its script link or its outside picture',
    async run(h) {
      const page = await openResult(h, [{ name: '合同.docx', mime: 'application/vnd.openxmlformats-officedocument.wordprocessingml.document', content: hostileDocx(h.fake.foreign.url) }]);
      await preview(page, '合同.docx');
      const word = page.locator('[data-testid="word-preview"]');
      await word.locator('text=合同正文').waitFor({ timeout: 15000 });
      const html = await word.innerHTML();
      assert.match(html, /点我/);
      assert.doesNotMatch(html, /javascript:|\/dl\/pic\.png/);
      // only this document's picture counts: the outside origin is shared with other specs' late requests
      assert.equal(h.fake.foreign.requests.filter((r) => r.path === '/dl/pic.png').length, 0);
    },
  },
  {
    name: 'previews: a PDF with a password shows its text and no page',
    async run(h) {
      const page = await openResult(h, [{ name: '加密.pdf', mime: 'application/pdf', content: textPdf(2, { locked: true }) }]);
      await preview(page, '加密.pdf');
      await page.locator('text=此 PDF 需要密码，请下载原文件后打开。').waitFor({ timeout: 15000 });
      assert.equal(await page.locator('[data-testid="pdf-page-image"]').count(), 0);
    },
  },
  {
    name: 'previews: zip bombs in the dialog are refused, declared or found out while inflating',
    async run(h) {
      const page = await openResult(h, [
        { name: '声明.xlsx', mime: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', content: zipBomb({ lying: false }) },
        { name: '撒谎.xlsx', mime: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', content: zipBomb({ lying: true }) },
      ]);
      await preview(page, '声明.xlsx');
      await page.locator('text=文件内容过大，暂不支持在此预览，请下载原文件查看。').waitFor({ timeout: 15000 });
      await page.keyboard.press('Escape');
      await page.locator('[data-testid="file-preview"]').waitFor({ state: 'detached' });
      await preview(page, '撒谎.xlsx');
      await page.locator('text=无法读取表格内容').waitFor({ timeout: 15000 });
      assert.equal(await page.locator('[data-cell]').count(), 0);
    },
  },
];
