// The canvas editor's left side panel: outline with focus and element export, assets, prompts,
// and its open state and width kept across reloads.
import assert from 'node:assert/strict';
import { canvasNode, canvasRecord, TINY_PNG } from '@quillmar/fake-device/demo/canvas.js';
import { addFile, filesData } from '@quillmar/fake-device/services/files.js';
import { openCanvas, visible } from '../canvasKit.mjs';
import { waitFor } from '../harness.mjs';



const selectedIds = (page) => page.locator('[data-selected]').evaluateAll((els) => els.map((e) => e.dataset.nodeId).sort());
const stored = (page, key) => page.evaluate((k) => localStorage.getItem(k), key);

export const tests = [
  {
    name: 'canvas side panel: outline filters, search and focus, element export, and the stored open state and width',
    async run(h) {
      const record = canvasRecord('outline', '大纲画布', [
        canvasNode('img', 'image', -300, -100, 200, 100, '海报', { content: TINY_PNG, status: 'success' }),
        canvasNode('t', 'text', 100, -100, 200, 120, '', { content: '海边的日落' }),
        canvasNode('cfg', 'config', 100, 200, 300, 200, '生成配置', { status: 'error' }),
      ]);
      const { page } = await openCanvas(h, record);
      const panel = page.getByTestId('canvas-side-panel');
      await panel.getByText('画布元素 3').waitFor();
      const rows = panel.getByTestId('outline-row');

      await panel.getByRole('button', { name: '图片', exact: true }).click();
      assert.deepEqual(await rows.allInnerTexts().then((t) => t.map((s) => s.split('\n')[0])), ['海报']);
      await panel.getByRole('button', { name: '全部', exact: true }).click();
      await panel.getByPlaceholder('搜索节点').fill('日落');
      await waitFor(async () => (await rows.count()) === 1, { what: 'one match' });
      await rows.first().getByTitle('定位到节点').click();
      await waitFor(async () => (await selectedIds(page)).join() === 't', { what: 'focused node selected' });
      await panel.getByPlaceholder('搜索节点').fill('');

      await panel.getByRole('button', { name: '选择' }).click();
      await panel.getByRole('button', { name: '全选' }).click();
      await panel.getByText('已选 3').waitFor();
      const [download] = await Promise.all([page.waitForEvent('download'), panel.getByRole('button', { name: '导出选中' }).click()]);
      assert.equal(download.suggestedFilename(), '画布元素-3个.zip');
      await page.getByText('已导出 3 个元素').waitFor();

      const handle = await panel.getByTitle('调整左侧面板宽度').boundingBox();
      await page.mouse.move(handle.x + handle.width / 2, handle.y + 100);
      await page.mouse.down();
      await page.mouse.move(handle.x + handle.width / 2 + 60, handle.y + 100, { steps: 4 });
      await page.mouse.up();
      assert.equal(await stored(page, 'canvas-side-panel-width'), '340');

      await page.getByRole('button', { name: '收起面板' }).click();
      await panel.waitFor({ state: 'detached' });
      assert.equal(await stored(page, 'canvas-side-panel-open'), '0');
      await page.reload();
      await visible(page, '[data-testid="main-layout"]');
      await page.locator('[data-nav="image"]').click();
      await page.locator('[data-testid="canvas-links"] button', { hasText: record.title }).click();
      await visible(page, '[data-testid="canvas-board"] [data-node-id]');
      assert.equal(await panel.count(), 0, 'the panel stays closed after a reload');
      await page.getByRole('button', { name: '展开面板' }).click();
      assert.equal((await panel.boundingBox()).width > 300, true, 'the stored width comes back');
    },
  },
  {
    name: 'canvas side panel: assets by tag and kind, insert, remove with confirmation, uploads; the prompt tab is empty',
    async run(h) {
      addFile(h.fake.state, { name: '开场白.md', mime: 'text/markdown', title: '开场白', tags: ['文案'], content: '大家好' });
      addFile(h.fake.state, { name: 'sky.png', mime: 'image/png', title: '天空', tags: ['风景'] });
      const record = canvasRecord('panel-assets', '资产画布', [canvasNode('t', 'text', 0, 0, 200, 120, '文', { content: 'x' })]);
      const { page } = await openCanvas(h, record);
      const panel = page.getByTestId('canvas-side-panel');
      await panel.getByRole('tab', { name: '资产' }).click();
      const items = panel.getByTestId('side-panel-asset');
      await waitFor(async () => (await items.count()) === 2, { what: 'two assets' });

      await panel.getByRole('button', { name: '文案' }).click();
      await waitFor(async () => (await items.count()) === 1, { what: 'tag filter' });
      await items.first().getByRole('button', { name: '插入画布' }).click();
      await waitFor(async () => (await page.locator('[data-node-type="text"]').count()) === 2, { what: 'inserted text node' });

      await items.first().getByRole('button', { name: '移除资产' }).click();
      await page.getByTestId('side-panel-remove-asset').getByRole('button', { name: '移除' }).click();
      await page.getByText('资产已移除').waitFor();
      await panel.getByText('暂无资产').waitFor();
      assert.equal(filesData(h.fake.state).list.some((f) => f.title === '开场白'), false);

      await panel.getByRole('button', { name: '全部', exact: true }).click();
      const input = panel.getByTestId('side-panel-asset-file');
      await input.setInputFiles({ name: 'notes.pdf', mimeType: 'application/pdf', buffer: Buffer.from('%PDF') });
      await page.getByText('仅支持图片或视频文件').waitFor();
      await input.setInputFiles({ name: 'dot.png', mimeType: 'image/png', buffer: Buffer.from(TINY_PNG.split(',')[1], 'base64') });
      await page.getByText('已添加 1 个资产').waitFor();
      await waitFor(async () => (await items.count()) === 2, { what: 'uploaded asset listed' });

      await panel.getByRole('tab', { name: '提示词库' }).click();
      await panel.getByText('暂无提示词').waitFor();
    },
  },
];
