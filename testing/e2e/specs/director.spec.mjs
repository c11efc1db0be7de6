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
    name: 'director: shots live on the strip only; their links end on the cards, a connection dropped on a card joins it, and 定位到画布 centres the node',
    async run(h) {
      const shot = (id, x, n) => canvasNode(id, 'shot', x, 470, 200, 220, '镜头', { shotNumber: n, shotType: '中景', shotScene: '内景' });
      const record = {
        ...canvasRecord('canvas-strip', '镜头轨', [
          canvasNode('ch', 'character', -600, -250, 240, 140, '林夏', { characterName: '林夏', characterDesc: '' }),
          canvasNode('pr', 'prop', -600, -50, 240, 140, '旧照片', { propName: '旧照片', propDesc: '' }),
          shot('s1', 0, 1),
          shot('s2', 320, 2),
        ], [{ id: 'ch>s1', fromNodeId: 'ch', toNodeId: 's1' }]),
        directorMode: true,
        viewport: { x: 800, y: 300, k: 1 },
      };
      const { page } = await openCanvas(h, record);
      await visible(page, '[data-node-id="ch"]');
      await waitFor(async () => (await page.locator('[data-testid="shot-card"]').count()) === 2, { what: 'two shot cards' });
      assert.equal(await page.locator('[data-testid="canvas-board"] [data-node-id^="s"]').count(), 0, 'no shot drawn on the board');
      assert.equal(await page.locator('[data-connection-id="ch>s1"]').count(), 0, 'no board edge to a hidden shot');

      const link = page.locator('[data-testid="strip-links"] path[data-link-id="ch>s1"]');
      await waitFor(async () => ((await link.getAttribute('d')) ?? '') !== '', { what: 'the link drawn' });
      const end = (await link.getAttribute('d')).trim().split(/[\s,]+/).slice(-2).map(Number);
      const svg = await page.locator('[data-testid="strip-links"]').boundingBox();
      const card = await page.locator('[data-shot-id="s1"]').boundingBox();
      assert.ok(Math.abs(svg.x + end[0] - (card.x + card.width / 2)) < 2 && Math.abs(svg.y + end[1] - card.y) < 2, `link ends at the card's top centre: ${end}`);

      const handle = await page.locator('[data-node-id="pr"] [data-handle="source"]').boundingBox();
      const target = await page.locator('[data-shot-id="s2"]').boundingBox();
      await page.mouse.move(handle.x + handle.width / 2, handle.y + handle.height / 2);
      await page.mouse.down();
      // the card's right half: the tool bar may cover its left edge
      await page.mouse.move(target.x + target.width - 30, target.y + 60, { steps: 8 });
      await page.mouse.up();
      await visible(page, 'text=已关联到镜头 02');
      await waitFor(() => savedDoc(h, record.id)?.connections?.some((c) => c.fromNodeId === 'pr' && c.toNodeId === 's2'), { what: 'the prop joined to shot 02' });
      await waitFor(() => savedDoc(h, record.id)?.nodes?.find((n) => n.id === 's2')?.metadata.shotProps?.join() === '旧照片', { what: 'the prop named on the shot' });

      await page.getByRole('button', { name: '角色库' }).click();
      await page.locator('[data-testid="library-entry"]').getByRole('button', { name: '定位到画布' }).click();
      const board = await page.locator('[data-testid="canvas-board"]').boundingBox();
      await waitFor(async () => {
        const box = await page.locator('[data-node-id="ch"]').boundingBox();
        return box && Math.abs(box.x + box.width / 2 - (board.x + board.width / 2)) < 2 && Math.abs(box.y + box.height / 2 - (board.y + board.height / 2)) < 2;
      }, { what: 'the character centred on the board' });
      assert.deepEqual(await h.endTest(), []);
    },
  },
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
      await page.locator('[data-testid="shot-panel"]').getByRole('button', { name: '关闭' }).dispatchEvent('click'); // a notice may sit over it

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
