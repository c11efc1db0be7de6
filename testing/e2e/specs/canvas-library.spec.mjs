// The content-creation tab's pages in Chromium: the landing with its library, renames and deletes,
// archives out and back in, templates with their variables, batch runs to the device, and the
// library's connection failure and recovery.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { canvasNode, canvasRecord, putCanvases } from '@quillmar/fake-device/demo/canvas.js';
import { defaultCanvasData } from '@quillmar/fake-device/services/canvas.js';
import { workflowData } from '@quillmar/fake-device/services/workflows.js';
import { defaultAppsData } from '@quillmar/fake-device/services/apps.js';
import { waitFor } from '../harness.mjs';

const visible = (page, selector) => page.locator(selector).first().waitFor({ state: 'visible', timeout: 10000 });
const canvasData = (h) => (h.fake.state.canvas ??= defaultCanvasData());
const docs = (h) => Object.values(canvasData(h).docs);
const card = (page, title) => page.locator('[data-testid="canvas-card"]', { has: page.locator('[data-testid="canvas-card-open"]', { hasText: title }) });

async function openLanding(h, options = {}) {
  const opened = await h.open(options);
  await visible(opened.page, '[data-testid="main-layout"]');
  await opened.page.locator('[data-nav="image"]').click();
  await visible(opened.page, '[data-testid="canvas-landing"]');
  return opened;
}

function seedTemplate(h, template) {
  const apps = (h.fake.state.appsArea ??= defaultAppsData());
  (apps.kv['infinite-canvas'] ??= {})['app_state::infinite-canvas:templates'] = JSON.stringify([template]);
}

const variableCanvas = (id, title) =>
  canvasRecord(id, title, [
    canvasNode('t', 'text', 0, 0, 300, 200, '文案', { content: '{{产品}} 配 {{风格}}' }),
    canvasNode('cfg', 'config', 400, 0, 300, 200, '生成', { composerContent: '{{产品}} {{风格}} {{尺寸}}', generationMode: 'image' }),
  ], [{ id: 'e', fromNodeId: 't', toNodeId: 'cfg' }]);

export const tests = [
  {
    name: 'canvas library: 开始使用 makes 无限画布 1; a blank rename keeps the title; delete asks 删除画布？',
    async run(h) {
      const { page } = await openLanding(h);
      await page.getByRole('button', { name: '开始使用' }).click();
      await visible(page, '[data-testid="canvas-board"]');
      await waitFor(() => docs(h).some((doc) => doc.title === '无限画布 1'), { what: '无限画布 1 saved on the device' });

      putCanvases(h.fake.state, [canvasRecord('keep', '旧标题', []), canvasRecord('gone', '要删的', [])]);
      const second = await openLanding(h);
      const old = card(second.page, '旧标题');
      await old.getByRole('button', { name: '重命名' }).click();
      await second.page.locator('[data-testid="canvas-rename-input"]').fill('   ');
      await second.page.keyboard.press('Enter');
      await visible(second.page, '[data-testid="canvas-card-open"]:has-text("旧标题")');
      await old.getByRole('button', { name: '重命名' }).click();
      await second.page.locator('[data-testid="canvas-rename-input"]').fill('新标题');
      await second.page.keyboard.press('Enter');
      await waitFor(() => canvasData(h).docs.keep.title === '新标题', { what: 'the rename saved' });

      await card(second.page, '要删的').getByRole('button', { name: '删除' }).click();
      await visible(second.page, 'text=删除画布？');
      await second.page.getByRole('button', { name: '删除', exact: true }).last().click();
      await waitFor(() => !canvasData(h).docs.gone, { what: 'the device copy deleted' });
      assert.equal(await card(second.page, '要删的').count(), 0);
    },
  },
  {
    name: 'canvas library: one canvas and a selection export as archives that import back as new canvases',
    async run(h) {
      putCanvases(h.fake.state, [canvasRecord('a', '甲', []), canvasRecord('b', '乙', []), canvasRecord('c', '丙', [])]);
      const { page } = await openLanding(h);
      const one = page.waitForEvent('download');
      await card(page, '甲').getByRole('button', { name: '导出' }).click();
      const single = await readFile(await (await one).path());
      await page.getByRole('checkbox', { name: '选择 乙' }).check();
      await page.getByRole('checkbox', { name: '选择 丙' }).check();
      const many = page.waitForEvent('download');
      await page.getByRole('button', { name: '导出选中' }).click();
      const selection = await readFile(await (await many).path());

      const input = page.locator('[data-testid="canvas-import-input"]');
      await input.setInputFiles({ name: 'two.zip', mimeType: 'application/zip', buffer: selection });
      await visible(page, 'text=已导入 2 个画布');
      await input.setInputFiles({ name: 'one.zip', mimeType: 'application/zip', buffer: single });
      await visible(page, 'text=已导入 1 个画布');
      await waitFor(() => docs(h).length === 6, { what: 'six canvases on the device' });
      assert.deepEqual(docs(h).map((doc) => doc.title).sort(), ['丙', '丙', '乙', '乙', '甲', '甲']);
    },
  },
  {
    name: 'canvas library: a device that is down shows 画布库连接失败 and the 3 s retry recovers it',
    async run(h) {
      putCanvases(h.fake.state, [canvasRecord('a', '回来了', [])]);
      canvasData(h).listDown = true;
      const { page } = await openLanding(h, { clock: true });
      await visible(page, 'text=画布库连接失败');
      canvasData(h).listDown = false;
      await page.clock.runFor(3000);
      await visible(page, '[data-testid="canvas-card-open"]:has-text("回来了")');
    },
  },
  {
    name: 'canvas library: 保存为模板 then 从模板新建 fills the given variables and keeps blank ones as written',
    async run(h) {
      putCanvases(h.fake.state, [variableCanvas('src', '海报')]);
      const { page } = await openLanding(h);
      await card(page, '海报').getByRole('button', { name: '保存为模板' }).click();
      await visible(page, 'text=已保存为模板');
      const template = page.locator('[data-testid="template-card"]', { hasText: '海报' });
      await template.getByRole('button', { name: '从模板新建' }).click();
      await visible(page, 'text=填写模板变量');
      await page.getByPlaceholder('{{产品}}').fill('绿茶');
      await page.getByRole('button', { name: '创建画布' }).click();
      await visible(page, '[data-testid="canvas-board"]');
      await waitFor(() => docs(h).some((doc) => doc.id !== 'src' && doc.nodes?.[0]?.metadata?.content === '绿茶 配 {{风格}}'), { what: 'the filled canvas saved' });
    },
  },
  {
    name: 'canvas library: 批量生成 submits one run per row in order, a failing row is named and the rest go on',
    async run(h) {
      seedTemplate(h, variableCanvas('tpl', '模板'));
      workflowData(h.fake.state).failingPrompts = ['坏'];
      const { page } = await openLanding(h);
      await page.locator('[data-testid="template-card"]', { hasText: '模板' }).getByRole('button', { name: '批量生成' }).click();
      await visible(page, 'text=批量生成 · 模板');
      await visible(page, 'text=每行一组变量,值用 | 分隔,列顺序:产品 | 风格 | 尺寸');
      await page.locator('[data-testid="batch-run-text"]').fill('a | | c\n\n坏 | x | z\nd');
      await page.getByRole('button', { name: '提交 3 个离线运行' }).click();
      await visible(page, 'text=第 2 行提交失败:prompt refused: 坏');
      await visible(page, 'text=已提交 2/3 个离线运行,设备端将按顺序执行;完成后打开对应画布查看产物');
      const { runs } = workflowData(h.fake.state);
      assert.deepEqual(runs.map((run) => run.steps[0].prompt), ['a {{风格}} c', 'd {{风格}} {{尺寸}}']);
      await waitFor(() => ['模板·a', '模板·坏', '模板·d'].every((title) => docs(h).some((doc) => doc.title === title)), { what: 'one canvas per row kept' });
      assert.equal(runs[0].project_id, docs(h).find((doc) => doc.title === '模板·a').id);
    },
  },
];
