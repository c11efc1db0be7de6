// The resource space's file workspaces in Chromium: sorting, the context menu, uploads with their
// progress card, adding by web address and file libraries.
import assert from 'node:assert/strict';
import { addFile, addFileLibrary, filesData } from '@quillmar/fake-device/services/files.js';
import { waitFor } from '../harness.mjs';

const visible = (page, selector) => page.locator(selector).first().waitFor({ state: 'visible', timeout: 10000 });

async function openFiles(h, options) {
  const { page } = await h.open(options);
  await visible(page, '[data-testid="main-layout"]');
  await page.locator('[data-nav="files"]').click();
  await visible(page, '[data-testid="files-workspace"]');
  return page;
}

const rowNames = (page) => page.locator('[data-testid="file-list"] [data-file]').evaluateAll((rows) => rows.map((r) => r.dataset.file));

export const tests = [
  {
    name: 'resources: sorting by size puts the largest first, by name uses Chinese collation',
    async run(h) {
      for (const [name, size] of [['乙.txt', 10], ['甲.txt', 300], ['b.txt', 50], ['阿.txt', 20]]) addFile(h.fake.state, { name, size });
      const page = await openFiles(h);
      await page.getByRole('button', { name: '列表视图' }).click();
      await visible(page, '[data-testid="file-list"] [data-file]');
      await page.getByRole('combobox', { name: '排序' }).selectOption({ label: '按文件大小' });
      assert.deepEqual(await rowNames(page), ['甲.txt', 'b.txt', '阿.txt', '乙.txt']);
      await page.getByRole('combobox', { name: '排序' }).selectOption({ label: '按名称' });
      assert.deepEqual(await rowNames(page), ['阿.txt', '甲.txt', '乙.txt', 'b.txt']);
    },
  },
  {
    name: 'resources: a right click on an unselected file acts on it alone',
    async run(h) {
      for (const name of ['a.txt', 'b.txt', 'c.txt', 'd.txt']) addFile(h.fake.state, { name, size: 5 });
      const page = await openFiles(h);
      await page.getByRole('button', { name: '列表视图' }).click();
      for (const name of ['a.txt', 'b.txt', 'c.txt']) await page.getByRole('checkbox', { name: `选择 ${name}` }).check();
      await visible(page, 'text=已选 3 项');
      await page.locator('[data-file="d.txt"]').click({ button: 'right' });
      await visible(page, '[data-testid="file-menu"]');
      assert.equal(await page.locator('[data-testid="file-menu"]').getAttribute('data-count'), '1');
      await page.getByRole('menuitem', { name: '删除' }).click();
      await visible(page, '[data-testid="dialog"]:has-text("删除 1 个文件？")');
      await page.locator('[data-testid="dialog"]').getByRole('button', { name: '删除' }).click();
      await waitFor(() => filesData(h.fake.state).list.length === 3, { what: 'one deleted' });
      assert.deepEqual(filesData(h.fake.state).list.map((f) => f.name), ['a.txt', 'b.txt', 'c.txt']);
      // a right click on a selected file acts on the whole selection
      await page.locator('[data-file="a.txt"]').click({ button: 'right' });
      assert.equal(await page.locator('[data-testid="file-menu"]').getAttribute('data-count'), '3');
    },
  },
  {
    name: 'resources: ten uploads with one failure show 成功 9 个，失败 1 个 for 6 s',
    async run(h) {
      filesData(h.fake.state).failNames = ['f4.txt'];
      const page = await openFiles(h, { clock: true });
      await page.clock.pauseAt(Date.now() + 1000);
      const files = Array.from({ length: 10 }, (_, i) => ({ name: `f${i}.txt`, mimeType: 'text/plain', buffer: Buffer.from(`file ${i}`) }));
      await page.locator('[data-testid="files-upload-input"]').setInputFiles(files);
      await visible(page, '[data-testid="upload-card"]:has-text("上传完成")');
      assert.equal(await page.locator('[data-testid="upload-line"]').innerText(), '成功 9 个，失败 1 个');
      assert.match(await page.locator('[data-testid="upload-card"]').innerText(), /10\/10 个[\s\S]*100%[\s\S]*f4\.txt: 存储失败: f4\.txt/);
      assert.equal(filesData(h.fake.state).list.length, 9);
      await page.clock.runFor(5900);
      assert.equal(await page.locator('[data-testid="upload-card"]').count(), 1);
      await page.clock.runFor(200);
      await page.locator('[data-testid="upload-card"]').waitFor({ state: 'detached' });
    },
  },
  {
    name: 'resources: an address ending in /report.pdf?x=1 becomes report.pdf and its request carries no device credential',
    async run(h) {
      const library = addFileLibrary(h.fake.state, { name: '外部资料' });
      const page = await openFiles(h);
      await page.getByRole('tab', { name: '资料库' }).click();
      await visible(page, '[data-library="外部资料"] [aria-current="true"]');
      await page.getByRole('button', { name: '上传', exact: true }).click();
      await page.getByRole('menuitem', { name: '连接...' }).click();
      await page.getByRole('menuitem', { name: '通过 URL 添加' }).click();
      await page.getByTestId('dialog-prompt-input').fill(`${h.fake.foreign.url}/dl/report.pdf?x=1`);
      await page.getByTestId('dialog-prompt-input').press('Enter');
      await waitFor(() => filesData(h.fake.state).list.some((f) => f.name === 'report.pdf'), { what: 'the uploaded address' });
      const stored = filesData(h.fake.state).list.find((f) => f.name === 'report.pdf');
      assert.deepEqual([stored.lib_id, stored.mime], [library.id, 'application/pdf']);
      const fetched = h.fake.foreign.requests.filter((r) => r.path === '/dl/report.pdf');
      assert.equal(fetched.length, 1);
      assert.equal(fetched[0].query, '?x=1');
      for (const header of ['authorization', 'x-mc-token', 'referer', 'cookie']) assert.equal(fetched[0].headers[header], undefined, header);
      await visible(page, '[data-testid="upload-card"]:has-text("成功 1 个")');
    },
  },
  {
    name: 'resources: deleting the open library returns to all files',
    async run(h) {
      const library = addFileLibrary(h.fake.state, { name: '旧库' });
      addFile(h.fake.state, { name: 'kept.txt', size: 3, lib_id: library.id });
      const page = await openFiles(h);
      await page.getByRole('tab', { name: '资料库' }).click();
      await visible(page, '[data-file="kept.txt"]');
      await page.locator('[data-library="旧库"]').getByRole('button', { name: '资料库操作' }).click();
      await page.getByRole('menuitem', { name: '删除' }).click();
      await visible(page, '[data-testid="dialog"]:has-text("删除资料库「旧库」？")');
      await page.locator('[data-testid="dialog"]').getByRole('button', { name: '删除' }).click();
      await visible(page, 'text=当前工作区 · 文件');
      await visible(page, '[data-file="kept.txt"]');
      assert.equal(filesData(h.fake.state).list[0].lib_id, null);
    },
  },
  {
    name: 'resources: a video thumbnail is fetched once and then served from the browser cache',
    async run(h) {
      addFile(h.fake.state, { name: '发布会.mp4', mime: 'video/mp4', size: 2048, updated_at: '2026-12-01T00:00:00Z' });
      const { page } = await h.open();
      await visible(page, '[data-testid="main-layout"]');
      await page.locator('[data-nav="files"]').click();
      await visible(page, '[data-file="发布会.mp4"] [data-thumb="loaded"]');
      const media = () => h.fake.requests().filter((r) => /\/(thumb|poster)$/.test(r.path)).map((r) => r.path.split('/').pop());
      assert.deepEqual(media(), ['thumb', 'poster']);
      const poster = h.fake.requests().find((r) => r.path.endsWith('/poster'));
      assert.ok(poster.headers.some(([name]) => name.toLowerCase() === 'authorization'), 'the device address gets its credentials');
      await page.reload();
      await page.locator('[data-nav="files"]').click();
      await visible(page, '[data-file="发布会.mp4"] [data-thumb="loaded"]');
      assert.deepEqual(media(), ['thumb', 'poster']);
    },
  },
];
