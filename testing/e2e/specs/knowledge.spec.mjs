// Knowledge libraries in Chromium: uploads into a library (files, drops, folders), the parse and
// search columns.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { addFile } from '@quillmar/fake-device/services/files.js';
import { addLibrary, knowledgeData } from '@quillmar/fake-device/services/knowledge.js';
import { waitFor } from '../harness.mjs';

const visible = (page, selector) => page.locator(selector).first().waitFor({ state: 'visible', timeout: 10000 });

/** A library named 手册 with the given files in its root; the page opened on it. */
async function openLibrary(h, files = []) {
  const library = addLibrary(h.fake.state, { name: '手册' });
  const root = knowledgeData(h.fake.state).folders[library.id][0];
  for (const file of files) addFile(h.fake.state, { folder_id: root.id, ...file });
  const { page } = await h.open();
  await visible(page, '[data-testid="main-layout"]');
  await page.locator('[data-nav="files"]').click();
  await page.locator('[data-testid="knowledge-card"]', { hasText: '手册' }).click();
  await visible(page, '[data-testid="knowledge-files"]');
  return { page, library, root };
}

async function dropFiles(page, selector, files) {
  await page.locator(selector).evaluate((target, list) => {
    const transfer = new DataTransfer();
    for (const { name, text } of list) transfer.items.add(new File([text], name));
    target.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, files);
}

const uploads = (h) => h.fake.requests().filter((r) => r.method === 'POST' && r.path === '/api/files');

export const tests = [
  {
    name: 'knowledge: dropping a.txt, b.pdf and c.docx skips one file and uploads two, each parsed',
    async run(h) {
      const { page, root } = await openLibrary(h);
      await page.getByRole('button', { name: '上传', exact: true }).click();
      await dropFiles(page, '[data-testid="knowledge-drop"]', [
        { name: 'a.txt', text: 'alpha' },
        { name: 'b.pdf', text: '%PDF' },
        { name: 'c.docx', text: 'docx' },
      ]);
      await visible(page, 'text=已跳过 1 个不支持的文件；知识库当前仅支持 .txt、.docx、.xlsx');
      const listed = page.locator('[data-testid="knowledge-upload-list"] li');
      assert.deepEqual(await listed.allInnerTexts().then((t) => t.map((x) => x.split('\n')[0])), ['a.txt', 'c.docx']);
      // the same file again is listed once
      await dropFiles(page, '[data-testid="knowledge-drop"]', [{ name: 'a.txt', text: 'alpha' }]);
      assert.equal(await listed.count(), 2);
      await page.getByRole('button', { name: '保存', exact: true }).click();
      await page.locator('[data-testid="knowledge-upload"]').waitFor({ state: 'detached' });
      await visible(page, '[data-file="c.docx"]');
      const stored = h.fake.state.files.list;
      assert.deepEqual(stored.map((f) => [f.name, f.folder_id, f.lib_id, f.vector_status]), [
        ['a.txt', root.id, null, 'success'],
        ['c.docx', root.id, null, 'success'],
      ]);
    },
  },
  {
    name: 'knowledge: a folder upload creates docs, then sub, and a failing upload stops the run keeping earlier files',
    async run(h) {
      const dir = mkdtempSync(join(tmpdir(), 'kb-folder-'));
      mkdirSync(join(dir, 'docs', 'sub'), { recursive: true });
      writeFileSync(join(dir, 'docs', 'a.txt'), 'first');
      writeFileSync(join(dir, 'docs', 'sub', 'b.txt'), 'second');
      writeFileSync(join(dir, 'docs', 'sub', 'c.txt'), 'third');
      h.fake.state.files = { list: [], nextId: 0, failNames: ['c.txt'] };
      const { page, library, root } = await openLibrary(h);
      await page.getByRole('button', { name: '上传', exact: true }).click();
      await page.getByRole('tab', { name: '文件夹' }).click();
      await page.locator('[data-testid="knowledge-upload-input"]').setInputFiles(join(dir, 'docs'));
      await visible(page, 'text=docs/sub/b.txt');
      await page.getByRole('button', { name: '保存', exact: true }).click();
      await visible(page, '[data-testid="knowledge-upload-message"]:has-text("存储失败: c.txt")');
      const folders = knowledgeData(h.fake.state).folders[library.id];
      const docs = folders.find((f) => f.name === 'docs');
      const sub = folders.find((f) => f.name === 'sub');
      assert.equal(docs.parent_id, root.id);
      assert.equal(sub.parent_id, docs.id);
      const created = h.fake.requests().filter((r) => r.method === 'POST' && r.path.endsWith('/folders')).map((r) => JSON.parse(r.body).name);
      assert.deepEqual(created, ['docs', 'sub']);
      assert.deepEqual(h.fake.state.files.list.map((f) => [f.name, f.folder_id, f.vector_status]), [
        ['a.txt', docs.id, 'success'],
        ['b.txt', sub.id, 'success'],
      ]);
      assert.equal(uploads(h).length, 3);
    },
  },
  {
    name: 'knowledge: the search switch of a file with 0 chunks is disabled, a failed parse can start again',
    async run(h) {
      const { page } = await openLibrary(h, [
        { name: 'empty.txt', chunks: 0, vector_status: 'failed' },
        { name: 'ready.txt', chunks: 5, vector_status: 'success' },
      ]);
      const off = page.getByRole('switch', { name: 'empty.txt停用检索' });
      assert.equal(await off.isDisabled(), true);
      assert.equal(await off.locator('..').getAttribute('title'), '解析完成后才能启用检索');
      await page.getByRole('switch', { name: 'ready.txt停用检索' }).click();
      await visible(page, '[role="switch"][aria-label="ready.txt启用检索"]');
      assert.equal(h.fake.state.files.list[1].vector_status, 'disabled');
      await page.getByRole('button', { name: 'empty.txt 开始解析' }).click();
      await waitFor(() => h.fake.state.files.list[0].vector_status === 'success', { what: 'parsed' });
      await visible(page, '[data-file="empty.txt"] [aria-label="已解析，可问答"]');
    },
  },
];
