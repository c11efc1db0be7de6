// Canvas image tools and runs in Chromium: crop, split and upscale each add nodes, "导出当前画布"
// saves an archive, "接下一镜" continues a video from its last frame, and "前台快跑" runs config nodes inside the page, passing pictures down a chain.
import assert from 'node:assert/strict';
import { canvasNode, canvasRecord, TINY_PNG } from '@quillmar/fake-device/demo/canvas.js';
import { addFile } from '@quillmar/fake-device/services/files.js';
import { MP4, pngOfSize } from '@quillmar/fake-device/services/mediaFixtures.js';
import { modelsData } from '@quillmar/fake-device/services/models.js';
import { openCanvas as openSeeded, PANEL_CLOSED, visible } from '../canvasKit.mjs';
import { waitFor } from '../harness.mjs';

const openCanvas = (h, record, options = {}) => openSeeded(h, record, { beforeLoad: PANEL_CLOSED, ...options });

const nodeCount = (page) => page.locator('[data-testid="canvas-board"] [data-node-id]').count();
const savedDoc = (h, id) => h.fake.state.canvas.docs[id];

export const tests = [
  {
    name: 'canvas image tools: crop, split and upscale each add picture nodes that are saved',
    async run(h) {
      const picture = `data:image/png;base64,${pngOfSize(40, 20).toString('base64')}`;
      const record = canvasRecord('tools', '工具画布', [canvasNode('img', 'image', -100, -50, 200, 100, '图', { content: picture, status: 'success', width: 40, height: 20 })]);
      const { page } = await openCanvas(h, record);
      const useTool = async (tool, dialogId, button) => {
        await page.locator('[data-node-id="img"]').click();
        await page.locator(`[data-testid="node-toolbar"] [data-tool="${tool}"]`).click();
        const dialog = page.getByTestId(dialogId);
        const confirm = dialog.getByRole('button', { name: button });
        await waitFor(() => confirm.isEnabled(), { what: `${tool} ready` });
        await confirm.click();
        await dialog.waitFor({ state: 'detached' });
      };

      await useTool('crop', 'crop-dialog', '确认裁剪');
      await waitFor(async () => (await nodeCount(page)) === 2, { what: 'the cropped node' });

      await useTool('split', 'split-dialog', '生成子节点');
      await visible(page, 'text=/已切分为 \\d+ 个子节点/');
      const afterSplit = await nodeCount(page);
      assert.ok(afterSplit > 2, 'split adds child nodes');

      await useTool('upscale', 'upscale-dialog', '生成放大图');
      await waitFor(async () => (await nodeCount(page)) === afterSplit + 1, { what: 'the upscaled node' });
      await waitFor(() => savedDoc(h, 'tools')?.nodes.length === afterSplit + 1, { what: 'the new nodes saved' });
      const images = savedDoc(h, 'tools').nodes.filter((n) => n.type === 'image' && n.id !== 'img');
      assert.ok(images.every((n) => n.metadata.content || n.metadata.storageKey), 'every new node holds a picture');
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas header: "导出当前画布" saves the open canvas as an archive',
    async run(h) {
      const record = canvasRecord('export', '导出画布', [canvasNode('t', 'text', 0, 0, 200, 120, '文', { content: '你好' })]);
      const { page } = await openCanvas(h, record);
      await page.getByTestId('canvas-header').getByRole('button', { name: '打开画布菜单' }).click();
      const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('menuitem', { name: '导出当前画布' }).click()]);
      assert.match(download.suggestedFilename(), /\.zip$/);
      await visible(page, 'text=已导出当前画布');
    },
  },
  {
    name: 'canvas run: "前台快跑" generates the config node in the page and lands the picture',
    async run(h) {
      const record = canvasRecord('inpage', '前台画布', [canvasNode('c1', 'config', -200, -100, 260, 180, '图一', { generationMode: 'image', composerContent: '一只猫', count: '1' })]);
      // no platform models: the image model is the imported channel's
      Object.assign(modelsData(h.fake.state), { chat: [], gen: { image: [], video: [], audio: [] } });
      h.fake.script({ method: 'POST', path: '/v1/images/generations', reply: { json: { data: [{ b64_json: TINY_PNG.split(',')[1] }] } }, times: 1 });
      const { page } = await openCanvas(h, record, { configured: true });
      await page.getByRole('button', { name: '运行工作流' }).click();
      await page.getByTestId('run-dialog').getByRole('button', { name: '前台快跑' }).click();
      await waitFor(() => h.fake.requests().some((r) => r.path === '/v1/images/generations'), { what: 'the generation request' });
      await waitFor(() => savedDoc(h, 'inpage')?.nodes.some((n) => n.type === 'image' && n.metadata.status === 'success'), { what: 'the picture lands' });
      assert.equal(h.fake.state.workflowRuns?.runs.length ?? 0, 0, 'nothing is submitted to the device');
    },
  },
  {
    name: 'canvas run: "前台快跑" passes a chain\'s first picture to the next config, finishes, and every picture loads',
    async run(h) {
      const link = (from, to) => ({ id: `${from}-${to}`, fromNodeId: from, toNodeId: to });
      const record = canvasRecord(
        'chain',
        '传图画布',
        [
          canvasNode('c0', 'config', -400, -200, 260, 180, '第一镜', { generationMode: 'image', composerContent: '一只猫', count: '2' }),
          canvasNode('p0', 'image', -100, -200, 200, 100, '', { autoPlaceholder: true }),
          canvasNode('q0', 'image', -100, -60, 200, 100, '', { autoPlaceholder: true }),
          canvasNode('t1', 'text', -400, 100, 200, 120, '提示', { content: '柔光', status: 'success' }),
          canvasNode('c1', 'config', 200, 100, 260, 180, '第二镜', { generationMode: 'image', composerContent: '同一只猫', count: '1' }),
          canvasNode('p1', 'image', 500, 100, 200, 100, '', { autoPlaceholder: true }),
        ],
        [link('c0', 'p0'), link('c0', 'q0'), link('p0', 'c1'), link('t1', 'c1'), link('c1', 'p1')],
      );
      Object.assign(modelsData(h.fake.state), { chat: [], gen: { image: [], video: [], audio: [] } });
      // a new picture per answer, as a model gives, so every landed picture has an address of its own
      for (let i = 0; i < 4; i++) {
        const reply = { json: { data: [{ b64_json: pngOfSize(16 + i, 16).toString('base64') }] } };
        for (const path of ['/v1/images/generations', '/v1/images/edits']) h.fake.script({ method: 'POST', path, reply, times: 1 });
      }
      const { page } = await openCanvas(h, record, { configured: true });
      const blocked = [];
      page.on('requestfailed', (request) => blocked.push(`${request.url()} ${request.failure()?.errorText}`));
      await page.getByRole('button', { name: '运行工作流' }).click();
      await page.getByTestId('run-dialog').getByRole('button', { name: '前台快跑' }).click();
      await visible(page, 'text=/^工作流完成:执行 3 个单元/');
      const edits = h.fake.requests().filter((r) => r.path === '/v1/images/edits');
      assert.equal(edits.length, 1, 'the second config edits the passed picture');
      const pictures = page.locator('[data-testid="canvas-board"] [data-node-id^="p"] img, [data-testid="canvas-board"] [data-node-id^="q"] img');
      await waitFor(async () => (await pictures.count()) === 3, { what: 'three pictures on the board' });
      await waitFor(async () => (await pictures.evaluateAll((images) => images.every((i) => i.complete && i.naturalWidth > 0))), { what: 'every picture loaded' });
      assert.deepEqual(blocked, []);
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas video: "接下一镜" adds the last frame and a video config node fed by it',
    async run(h) {
      const file = addFile(h.fake.state, { name: 'shot.mp4', mime: 'video/mp4', size: MP4.length, content: MP4 });
      const record = canvasRecord('shots', '续镜画布', [
        canvasNode('v', 'video', -300, -100, 320, 180, '第一镜', { content: `${h.fake.url}/api/files/${file.id}/raw`, storageKey: `file:${file.id}`, status: 'success' }),
      ]);
      const { page } = await openCanvas(h, record);
      // the player takes clicks on the body: select the node from the side panel's outline
      await page.getByRole('button', { name: '展开面板' }).click();
      await page.getByTestId('canvas-side-panel').getByTitle('定位到节点').click();
      await page.locator('[data-testid="node-toolbar"] [data-tool="tailFrameNextShot"]').click();
      await waitFor(() => h.fake.requests().some((r) => r.path === `/api/files/${file.id}/lastframe`), { what: 'the last frame request' });
      await waitFor(() => {
        const nodes = savedDoc(h, 'shots')?.nodes ?? [];
        const frame = nodes.find((n) => n.title === '上一镜尾帧');
        const config = nodes.find((n) => n.title === '下一镜配置');
        return frame?.metadata.storageKey && config?.metadata.generationMode === 'video';
      }, { what: 'the frame and the next shot saved' });
      const doc = savedDoc(h, 'shots');
      const frame = doc.nodes.find((n) => n.title === '上一镜尾帧');
      const config = doc.nodes.find((n) => n.title === '下一镜配置');
      const links = doc.connections.map((c) => `${c.fromNodeId}>${c.toNodeId}`);
      assert.ok(links.includes(`v>${frame.id}`) && links.includes(`${frame.id}>${config.id}`), 'video → frame → config');
    },
  },
];
