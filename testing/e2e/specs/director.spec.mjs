// Director mode in Chromium: a Markdown storyboard imported onto a canvas, the mode lock, and a
// two-shot film exported through the fake device's concat with its SRT beside it.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { canvasNode, canvasRecord, putCanvases } from '@quillmar/fake-device/demo/canvas.js';
import { addFile, filesData } from '@quillmar/fake-device/services/files.js';
import { waitFor } from '../harness.mjs';

const visible = (page, selector) => page.locator(selector).first().waitFor({ state: 'visible', timeout: 10000 });

async function openCanvas(h, record) {
  putCanvases(h.fake.state, [record]);
  const opened = await h.open({});
  const { page } = opened;
  await visible(page, '[data-testid="main-layout"]');
  await page.locator('[data-nav="image"]').click();
  await page.locator('[data-testid="canvas-links"] button', { hasText: record.title }).click();
  await visible(page, '[data-testid="director-controls"]');
  return opened;
}

const savedDoc = (h, id) => h.fake.state.canvas.docs[id];

export const tests = [
  {
    name: 'director: the example script imports three shots with merged characters, and the mode cannot be switched off',
    async run(h) {
      const record = canvasRecord('canvas-director', '导演画布', [canvasNode('t', 'text', -600, -300, 340, 240, 'T', { content: 'x' })]);
      const { page } = await openCanvas(h, record);
      await page.getByRole('button', { name: '导入分镜' }).click();
      await page.getByRole('button', { name: '填入示例' }).click();
      await page.getByRole('button', { name: '导入', exact: true }).click();
      await visible(page, 'text=已导入 3 个镜头、2 个角色、2 个场景');
      await waitFor(async () => (await page.locator('[data-testid="shot-card"]').count()) === 3, { what: 'three shot cards' });
      assert.deepEqual(await page.locator('[data-testid="shot-number"]').allTextContents(), ['01', '02', '03']);
      await waitFor(() => {
        const doc = savedDoc(h, record.id);
        const shots = doc?.nodes?.filter((n) => n.type === 'shot') ?? [];
        return doc?.directorMode === true && shots.length === 3 && shots.some((s) => s.metadata.shotCharacters?.join() === '林夏,沈舟');
      }, { what: 'the storyboard saved with derived cast names' });
      assert.equal(savedDoc(h, record.id).nodes.filter((n) => n.type === 'character').length, 2);

      await page.getByRole('button', { name: '导演台' }).click();
      await visible(page, 'text=画布已有导演台节点,无法关闭');

      await page.locator('[data-testid="shot-card"]').nth(1).click();
      await visible(page, '[data-testid="shot-panel"]');
      assert.match(await page.locator('[data-testid="shot-panel"]').textContent(), /镜头设置 · 02[\s\S]*角色 2 个[\s\S]*场景 1 个/);

      await page.getByRole('button', { name: '角色库' }).click();
      assert.deepEqual(await page.locator('[data-testid="library-entry"] [title="双击重命名"]').allTextContents(), ['林夏', '沈舟']);
      await page.getByRole('button', { name: '添加角色' }).click();
      await waitFor(async () => (await page.locator('[data-testid="library-entry"]').count()) === 3, { what: 'a third character' });
      await page.locator('[data-testid="library-entry"] [title="双击重命名"]').nth(2).dblclick();
      await page.keyboard.type('周叔');
      await page.keyboard.press('Enter');
      await waitFor(() => savedDoc(h, record.id)?.nodes?.some((n) => n.type === 'character' && n.metadata.characterName === '周叔'), { what: 'the renamed character saved' });

      await page.locator('[data-node-id^="char-"]').first().click();
      await visible(page, '[data-testid="director-node-panel"]');
      await page.getByPlaceholder('人设 / 外貌描述').fill('短发,风衣');
      await waitFor(() => savedDoc(h, record.id)?.nodes?.some((n) => n.metadata.characterName === '林夏' && n.metadata.characterDesc === '短发,风衣'), { what: 'the description saved' });
    },
  },
  {
    name: 'director: merging two shots posts concat and downloads the film and its SRT',
    async run(h) {
      const clipA = addFile(h.fake.state, { name: 'a.mp4', mime: 'video/mp4', content: Buffer.from('AA') });
      const clipB = addFile(h.fake.state, { name: 'b.mp4', mime: 'video/mp4', content: Buffer.from('BB') });
      const shot = (id, x, file, metadata) =>
        canvasNode(id, 'shot', x, 360, 200, 220, '镜头', { mimeType: 'video/mp4', storageKey: `file:${file.id}`, content: `/api/files/${file.id}/raw`, ...metadata });
      const record = {
        ...canvasRecord('canvas-film', '重逢', [shot('s2', 320, clipB, { shotDuration: 4 }), shot('s1', 0, clipA, { shotSubtitle: '你好。我们走吧！', durationMs: 5000 })]),
        directorMode: true,
      };
      const { page } = await openCanvas(h, record);
      await visible(page, '[data-testid="shot-strip"]');
      await page.getByRole('button', { name: '合并导出' }).click();
      const downloads = [];
      page.on('download', (d) => downloads.push(d));
      await page.getByRole('menuitem', { name: '导出成片(附 SRT 字幕文件)' }).click();
      await visible(page, 'text=成片与字幕(SRT)已导出');
      await waitFor(() => downloads.length === 2, { what: 'film and SRT downloads' });
      assert.deepEqual(downloads.map((d) => d.suggestedFilename()), ['重逢-成片.mp4', '重逢-成片.srt']);
      assert.equal(readFileSync(await downloads[0].path(), 'utf8'), 'AABB');
      assert.equal(
        readFileSync(await downloads[1].path(), 'utf8'),
        '1\n00:00:00,000 --> 00:00:01,875\n你好。\n\n2\n00:00:01,875 --> 00:00:05,000\n我们走吧！\n',
      );
      assert.deepEqual(filesData(h.fake.state).concats, [{ file_ids: [clipA.id, clipB.id], name: '重逢-成片.mp4', subtitle_srt: undefined }]);
    },
  },
];
