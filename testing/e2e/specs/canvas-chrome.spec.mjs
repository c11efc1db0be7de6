// The canvas editor's chrome and workflow runs in Chromium: header, node menus and bar, defaults,
// and a device run followed across a reload, against the fake device.
import assert from 'node:assert/strict';
import { canvasNode, canvasRecord, putCanvases, TINY_PNG } from '@quillmar/fake-device/demo/canvas.js';
import { addFile } from '@quillmar/fake-device/services/files.js';
import { pngOfSize } from '@quillmar/fake-device/services/mediaFixtures.js';
import { modelsData } from '@quillmar/fake-device/services/models.js';
import { workflowData } from '@quillmar/fake-device/services/workflows.js';
import { openCanvas as openSeeded, PANEL_CLOSED, showCanvas, visible } from '../canvasKit.mjs';
import { waitFor } from '../harness.mjs';

const savedDoc = (h, id) => h.fake.state.canvas.docs[id];
const savedNode = (h, canvasId, nodeId) => savedDoc(h, canvasId)?.nodes.find((n) => n.id === nodeId);

const openCanvas = (h, record) => openSeeded(h, record, { beforeLoad: PANEL_CLOSED });

const nodeBox = (page, id) => page.locator(`[data-node-id="${id}"]`);

export const tests = [
  {
    name: 'canvas chrome: title, quick-tool repair, node info JSON, context menu marks and clears, tool bar look and new node, zoom bar, "生成默认"',
    async run(h) {
      const record = canvasRecord('chrome', '外观画布', [
        canvasNode('img', 'image', -200, -100, 200, 100, '图', { content: TINY_PNG, status: 'success', prompt: '蓝橙' }),
        canvasNode('t', 'text', 200, -100, 200, 120, '文', { content: 'hello', status: 'success' }),
      ]);
      const { page } = await openCanvas(h, record);

      await page.getByTestId('canvas-title').dblclick();
      await page.getByLabel('画布名称').fill('新的名字');
      await page.keyboard.press('Enter');
      await waitFor(() => savedDoc(h, 'chrome')?.title === '新的名字', { what: 'title saved' });

      await page.evaluate(() => localStorage.setItem('canvas-image-quick-tools-v6', '{broken'));
      await nodeBox(page, 'img').click();
      await visible(page, '[data-testid="node-toolbar"] [data-tool="crop"]');
      assert.equal(await page.evaluate(() => localStorage.getItem('canvas-image-quick-tools-v6')), null, 'a broken value is removed');
      assert.equal(await page.locator('[data-testid="node-toolbar"] [data-tool="angle"]').count(), 0, 'defaults do not show the angle tool');

      await page.locator('[data-testid="node-toolbar"] [data-tool="info"]').click();
      const info = page.getByTestId('node-info-dialog');
      await info.getByRole('tab', { name: 'JSON' }).click();
      const json = await info.getByTestId('node-info-json').textContent();
      assert.ok(json.includes('[base64 image]') && !json.includes('base64,'), 'inline pictures are replaced');
      await page.keyboard.press('Escape');

      await nodeBox(page, 'img').click({ button: 'right' });
      await page.getByRole('menuitem', { name: '标记为入参' }).click();
      await waitFor(() => savedNode(h, 'chrome', 'img')?.metadata.workflowParam === true, { what: 'marked as a parameter' });
      await nodeBox(page, 'img').click({ button: 'right' });
      await page.getByRole('menuitem', { name: '清空内容' }).click();
      await waitFor(() => savedNode(h, 'chrome', 'img')?.metadata.content === undefined, { what: 'content cleared' });
      assert.equal(savedNode(h, 'chrome', 'img').metadata.prompt, '蓝橙', 'the prompt stays');

      const toolbar = page.getByTestId('canvas-toolbar');
      await toolbar.getByRole('button', { name: '画布外观' }).click();
      await page.getByRole('menu', { name: '画布外观' }).getByRole('button', { name: '线', exact: true }).click();
      await waitFor(() => savedDoc(h, 'chrome')?.backgroundMode === 'lines', { what: 'grid style saved' });
      await page.keyboard.press('Escape');
      await toolbar.getByRole('button', { name: '文本', exact: true }).click();
      await waitFor(() => savedDoc(h, 'chrome')?.nodes.filter((n) => n.type === 'text').length === 2, { what: 'a text node added' });

      const zoom = page.getByTestId('zoom-bar');
      await zoom.getByLabel('放大/缩小画布').fill('200');
      await waitFor(async () => (await page.getByTestId('canvas-world').evaluate((e) => e.style.transform)).includes('scale(2)'), { what: 'zoomed to 200 %' });
      await zoom.getByTestId('zoom-percent').getByText('200%').waitFor();
      await zoom.getByRole('button', { name: '关闭小地图' }).click();
      await page.getByTestId('canvas-minimap').waitFor({ state: 'detached' });
      await zoom.getByRole('button', { name: '打开小地图' }).click();
      await visible(page, '[data-testid="canvas-minimap"]');

      await page.getByRole('button', { name: '生成默认' }).click();
      await page.getByTestId('generation-defaults').locator('[data-mode="text"]').getByRole('button', { name: '高', exact: true }).click();
      await waitFor(() => savedDoc(h, 'chrome')?.generationDefaults?.text?.reasoningEffort === 'high', { what: 'defaults saved' });
      assert.equal(savedDoc(h, 'chrome').generationDefaults.text.mode, 'text');
      const audio = page.getByTestId('generation-defaults').locator('[data-mode="audio"]');
      await audio.getByLabel('音色').selectOption('coral');
      await audio.getByLabel('格式').selectOption('wav');
      await waitFor(() => savedDoc(h, 'chrome')?.generationDefaults?.audio?.audioFormat === 'wav', { what: 'audio defaults saved' });
      assert.deepEqual(savedDoc(h, 'chrome').generationDefaults.audio, { audioVoice: 'coral', audioFormat: 'wav', audioSpeed: '1', mode: 'audio' });
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas workflow: nothing to run says so; a device run posts its steps, fills the canvas and resumes after a reload',
    async run(h) {
      const empty = canvasRecord('nothing', '空画布', [canvasNode('t', 'text', 0, 0, 200, 120, '文', { content: 'x' })]);
      const record = canvasRecord(
        'flow',
        '工作流画布',
        [
          canvasNode('c1', 'config', -400, 0, 340, 240, '视频配置', { generationMode: 'video', composerContent: '海边日落', seconds: '5' }),
          canvasNode('v1', 'video', 0, 0, 320, 180, '镜头', { autoPlaceholder: true }),
          canvasNode('c2', 'config', -400, 400, 340, 240, '图片配置', { generationMode: 'image', composerContent: '一只猫' }),
          canvasNode('i2', 'image', 0, 400, 200, 200, '图', { autoPlaceholder: true }),
        ],
        [
          { id: 'c1-v1', fromNodeId: 'c1', toNodeId: 'v1' },
          { id: 'c2-i2', fromNodeId: 'c2', toNodeId: 'i2' },
        ],
      );
      putCanvases(h.fake.state, [record]);
      const { page } = await openCanvas(h, empty);
      await page.getByRole('button', { name: '运行工作流' }).click();
      await visible(page, 'text=画布上还没有可执行的生成配置');
      await page.getByRole('button', { name: '打开画布菜单' }).click();
      await page.getByRole('menuitem', { name: '主页' }).click();
      await page.locator('[data-testid="canvas-links"] button', { hasText: '工作流画布' }).click();
      await visible(page, '[data-node-id="c1"]');
      await page.getByRole('button', { name: '运行工作流' }).click();
      const dialog = page.getByTestId('run-dialog');
      await dialog.getByText('视频镜头 1 个 · 共 5 秒').waitFor();
      await dialog.getByText('图片 1 张').waitFor();
      await dialog.getByRole('button', { name: '开始运行' }).click();
      await visible(page, 'text=已提交设备端离线执行,关闭客户端也会继续');
      const [run] = workflowData(h.fake.state).runs;
      assert.equal(run.project_id, 'flow');
      assert.deepEqual(
        run.steps.map((s) => [s.id, s.type, s.prompt, s.node_id, JSON.parse(s.params)]),
        [
          ['config:c1', 'video', '海边日落', 'c1', { seconds: '5', aspect_ratio: '1:1' }],
          ['config:c2', 'image', '一只猫', 'c2', {}],
        ],
      );
      await waitFor(() => String(savedNode(h, 'flow', 'v1')?.metadata.storageKey ?? '').startsWith('file:'), { what: 'first result saved' });

      await page.reload();
      await showCanvas(page, '工作流画布');
      await visible(page, 'text=检测到进行中的离线工作流,已恢复进度');
      await visible(page, 'text=离线工作流已完成,产物已回填画布');
      const outputs = run.results.map((r) => r.outputs[0]);
      await waitFor(() => outputs.every((key) => savedDoc(h, 'flow').nodes.filter((n) => n.metadata.storageKey === key).length === 1), {
        what: 'each result in exactly one saved node',
      });
      assert.deepEqual(
        savedDoc(h, 'flow').nodes.filter((n) => n.metadata.storageKey).map((n) => n.id).sort(),
        ['i2', 'v1'],
      );
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas tool bar: the hand drags the view even from a node, "选择" clears the selection, "从资源库" places a picture, a clip and a document\'s text',
    async run(h) {
      const png = addFile(h.fake.state, { name: 'shot.png', mime: 'image/png', content: Buffer.from(TINY_PNG.split(',')[1], 'base64') });
      const clip = addFile(h.fake.state, { name: 'clip.mp4', mime: 'video/mp4', content: Buffer.from('MP4') });
      addFile(h.fake.state, { name: 'notes.txt', mime: 'text/plain', content: Buffer.from('来自资源库的笔记') });
      addFile(h.fake.state, { name: 'song.mp3', mime: 'audio/mpeg', content: Buffer.from('ID3') });
      const record = canvasRecord('tools', '工具画布', [canvasNode('img', 'image', -100, -50, 200, 100, '图', { content: TINY_PNG, status: 'success' })]);
      const { page } = await openCanvas(h, record);
      const toolbar = page.getByTestId('canvas-toolbar');
      const transform = () => page.getByTestId('canvas-world').evaluate((e) => e.style.transform);

      await toolbar.getByRole('button', { name: '抓手' }).click();
      assert.equal(await toolbar.getByRole('button', { name: '抓手' }).getAttribute('title'), '抓手 · 拖动画布');
      const before = await transform();
      const box = await nodeBox(page, 'img').boundingBox();
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      await page.mouse.down();
      await page.mouse.move(box.x + box.width / 2 + 120, box.y + box.height / 2 + 60, { steps: 6 });
      await page.mouse.up();
      await waitFor(async () => (await transform()) !== before, { what: 'the view moved' });
      assert.deepEqual(savedNode(h, 'tools', 'img').position, { x: -100, y: -50 }, 'the node stays where it was');
      assert.equal(await page.getByTestId('node-toolbar').count(), 0, 'nothing got selected');

      await toolbar.getByRole('button', { name: '选择' }).click();
      await nodeBox(page, 'img').click();
      await visible(page, '[data-testid="node-toolbar"]');
      await toolbar.getByRole('button', { name: '选择' }).click();
      await page.getByTestId('node-toolbar').waitFor({ state: 'detached' });

      await toolbar.getByRole('button', { name: '从资源库' }).click();
      const picker = page.getByTestId('resource-picker');
      await picker.getByText('clip.mp4').waitFor();
      assert.equal(await picker.getByText('song.mp3').count(), 0, 'audio is not offered');
      for (const name of ['shot.png', 'clip.mp4', 'notes.txt']) {
        await picker.getByTestId('resource-card').filter({ hasText: name }).click();
        await picker.getByTestId('resource-card').filter({ hasText: name }).and(page.locator('[aria-pressed="true"]')).waitFor();
      }
      await picker.getByRole('button', { name: '添加（3）' }).click();
      const added = () => savedDoc(h, 'tools')?.nodes.filter((n) => n.id !== 'img') ?? [];
      await waitFor(() => added().length === 3, { what: 'three nodes placed' });
      const byType = Object.fromEntries(added().map((n) => [n.type, n]));
      assert.equal(byType.image.metadata.storageKey, `file:${png.id}`);
      assert.equal(byType.image.title, 'shot.png');
      assert.equal(byType.video.metadata.storageKey, `file:${clip.id}`);
      assert.equal(byType.text.metadata.content, '来自资源库的笔记');
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas menu and runs: a loop of two units says so, "新建画布" opens 无限画布 {n}, "删除当前画布" asks first',
    async run(h) {
      const loop = canvasRecord(
        'loop',
        '成环画布',
        [
          canvasNode('c1', 'config', -400, -200, 260, 160, '一', { generationMode: 'image', composerContent: '甲' }),
          canvasNode('p1', 'image', -100, -200, 200, 120, '', { autoPlaceholder: true }),
          canvasNode('c2', 'config', -400, 100, 260, 160, '二', { generationMode: 'image', composerContent: '乙' }),
          canvasNode('p2', 'image', -100, 100, 200, 120, '', { autoPlaceholder: true }),
        ],
        [
          { id: 'a', fromNodeId: 'c1', toNodeId: 'p1' },
          { id: 'b', fromNodeId: 'p1', toNodeId: 'c2' },
          { id: 'c', fromNodeId: 'c2', toNodeId: 'p2' },
          { id: 'd', fromNodeId: 'p2', toNodeId: 'c1' },
        ],
      );
      const { page } = await openCanvas(h, loop);
      await page.getByRole('button', { name: '运行工作流' }).click();
      await visible(page, 'text=工作流成环无法执行(涉及 2 个单元),请检查连线');
      assert.equal(await page.getByTestId('run-dialog').count(), 0, 'nothing is offered to run');

      const menu = async (item) => {
        await page.getByRole('button', { name: '打开画布菜单' }).click();
        await page.getByRole('menuitem', { name: item, exact: true }).click();
      };
      const before = Object.keys(h.fake.state.canvas.docs).length;
      await menu('新建画布');
      const title = `无限画布 ${before + 1}`;
      await waitFor(() => Object.values(h.fake.state.canvas.docs).some((d) => d.title === title), { what: 'the new canvas saved' });
      await page.getByTestId('canvas-title').getByText(title).waitFor();

      await menu('删除当前画布');
      const ask = page.getByRole('dialog', { name: '删除画布？' });
      await ask.getByText('将删除 1 个画布，里面的节点和连线也会一起移除。').waitFor();
      await ask.getByRole('button', { name: '取消' }).click();
      assert.ok(Object.values(h.fake.state.canvas.docs).some((d) => d.title === title), 'cancel keeps the canvas');
      await menu('删除当前画布');
      await page.getByRole('dialog', { name: '删除画布？' }).getByRole('button', { name: '删除' }).click();
      await waitFor(() => !Object.values(h.fake.state.canvas.docs).some((d) => d.title === title), { what: 'the canvas deleted' });
      assert.ok(h.fake.state.canvas.docs.loop, 'the other canvas stays');
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas workflow in the page: badges while it runs, a failing second unit stops at the breakpoint, the next run reuses the first',
    async run(h) {
      const record = canvasRecord(
        'chain',
        '前台链',
        [
          canvasNode('c1', 'config', -400, -200, 260, 160, '一', { generationMode: 'image', composerContent: '甲', count: '1' }),
          canvasNode('p1', 'image', -100, -200, 200, 120, '', { autoPlaceholder: true }),
          canvasNode('c2', 'config', -400, 100, 260, 160, '二', { generationMode: 'image', composerContent: '乙', count: '1' }),
          canvasNode('p2', 'image', -100, 100, 200, 120, '', { autoPlaceholder: true }),
        ],
        [
          { id: 'a', fromNodeId: 'c1', toNodeId: 'p1' },
          { id: 'b', fromNodeId: 'p1', toNodeId: 'c2' },
          { id: 'c', fromNodeId: 'c2', toNodeId: 'p2' },
        ],
      );
      Object.assign(modelsData(h.fake.state), { chat: [], gen: { image: [], video: [], audio: [] } });
      let release;
      const held = new Promise((resolve) => (release = resolve));
      const picture = (width) => ({ json: { data: [{ b64_json: pngOfSize(width, 16).toString('base64') }] } });
      h.fake.script({ method: 'POST', path: '/v1/images/generations', reply: { ...picture(20), gate: held } });
      h.fake.script({ method: 'POST', path: '/v1/images/edits', reply: { status: 500, json: { error: { message: 'model down' } } } });
      const { page } = await openSeeded(h, record, { beforeLoad: PANEL_CLOSED, configured: true });
      const run = async () => {
        await page.getByRole('button', { name: '运行工作流' }).click();
        const dialog = page.getByTestId('run-dialog');
        await dialog.getByText('运行工作流？').waitFor();
        return dialog;
      };
      const dialog = await run();
      await dialog.getByText('图片 2 张').waitFor();
      await dialog.getByRole('button', { name: '前台快跑' }).click();
      await nodeBox(page, 'c1').getByText('生成中', { exact: true }).first().waitFor();
      await nodeBox(page, 'c2').getByText('排队中', { exact: true }).waitFor();
      release();
      await visible(page, 'text=工作流已停在断点:完成 1 个单元,请修复失败节点后再次运行(已完成的不会重跑)');

      h.fake.script({ method: 'POST', path: '/v1/images/edits', reply: picture(24) });
      await (await run()).getByRole('button', { name: '前台快跑' }).click();
      await visible(page, 'text=工作流完成:执行 1 个单元,复用 1 个');
      assert.equal(h.fake.requests().filter((r) => r.path === '/v1/images/generations').length, 1, 'the first unit is not generated again');
      await waitFor(() => savedNode(h, 'chain', 'p2')?.metadata.status === 'success', { what: 'the second picture saved' });
      assert.deepEqual(await h.endTest(), []);
    },
  },
];

/** The bytes of one part of a multipart body. */
function multipartPart(body, name) {
  const text = body.toString('latin1');
  const boundary = text.slice(0, text.indexOf('\r\n'));
  const part = text.split(boundary).find((p) => p.includes(`name="${name}"`));
  if (!part) return null;
  const start = part.indexOf('\r\n\r\n') + 4;
  return Buffer.from(part.slice(start, part.length - 2), 'latin1');
}

tests.push({
  name: 'canvas image tools: the mask edit checks its inputs and sends a white mask with the painted pixels transparent',
  async run(h) {
    Object.assign(modelsData(h.fake.state), { chat: [], gen: { image: [], video: [], audio: [] } });
    const picture = `data:image/png;base64,${pngOfSize(40, 20).toString('base64')}`;
    const record = canvasRecord('masking', '蒙版画布', [canvasNode('img', 'image', -100, -50, 200, 100, '图', { content: picture, status: 'success' })]);
    putCanvases(h.fake.state, [record]);
    const { page } = await h.open({ beforeLoad: PANEL_CLOSED, query: `#/x?apiKey=k-test&baseUrl=${encodeURIComponent(`${h.fake.url}/v1`)}` });
    await visible(page, '[data-testid="main-layout"]');
    await page.locator('[data-nav="image"]').click();
    // the address import opens the configuration dialog first
    await visible(page, '[data-testid="config-dialog"]');
    await page.keyboard.press('Escape');
    await page.locator('[data-testid="config-dialog"]').waitFor({ state: 'detached' });
    await page.locator('[data-testid="canvas-links"] button', { hasText: '蒙版画布' }).click();
    await nodeBox(page, 'img').click();
    await page.locator('[data-testid="node-toolbar"] [data-tool="maskEdit"]').click();
    const dialog = page.getByTestId('mask-dialog');
    await dialog.getByText('40 x 20px').waitFor();

    await dialog.getByRole('button', { name: 'AI 修改' }).click();
    await visible(page, 'text=请输入修改要求');
    await dialog.getByPlaceholder('例如：把选中区域改成金属材质，保持原图光影').fill('换成金属');
    await dialog.getByRole('button', { name: 'AI 修改' }).click();
    await visible(page, 'text=请先涂抹局部区域');

    await dialog.locator('input[type="range"]').fill('8');
    const overlay = await dialog.getByTestId('mask-overlay').boundingBox();
    const scale = overlay.width / 40;
    await page.mouse.click(overlay.x + 5 * scale, overlay.y + 10 * scale);
    h.fake.script({ method: 'POST', path: '/v1/images/edits', reply: { json: { data: [{ b64_json: TINY_PNG.split(',')[1] }] } }, times: 1 });
    await dialog.getByRole('button', { name: 'AI 修改' }).click();
    await waitFor(() => h.fake.requests().some((r) => r.path === '/v1/images/edits'), { what: 'the edit request' });
    const call = h.fake.requests().find((r) => r.path === '/v1/images/edits');
    const mask = multipartPart(Buffer.from(call.bodyBase64, 'base64'), 'mask');
    assert.ok(mask, 'a mask part is sent');
    const pixels = await page.evaluate(async (base64) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const at = (x, y) => [...context.getImageData(x, y, 1, 1).data];
      return { width: bitmap.width, height: bitmap.height, painted: at(5, 10), untouched: at(35, 10) };
    }, mask.toString('base64'));
    assert.deepEqual(pixels, { width: 40, height: 20, painted: [0, 0, 0, 0], untouched: [255, 255, 255, 255] });
    await waitFor(() => savedDoc(h, 'masking')?.nodes.some((n) => n.title === '换成金属' && n.metadata.status === 'success'), { what: 'the edited picture lands' });
    assert.deepEqual(await h.endTest(), []);
  },
});

tests.push({
  name: 'canvas chrome: "存资产" keeps a text node as a Markdown asset; "从此节点运行工作流" submits that unit and its dependants only',
  async run(h) {
    const record = canvasRecord(
      'partial',
      '局部运行',
      [
        canvasNode('note', 'text', -100, -250, 240, 120, '文', { content: '夕阳下的海', prompt: '夕阳下的海' }),
        canvasNode('c1', 'config', -300, 0, 240, 160, '图一', { generationMode: 'image', composerContent: '一' }),
        canvasNode('i1', 'image', 0, 0, 200, 200, '图', { content: TINY_PNG, status: 'success' }),
        canvasNode('c2', 'config', 260, 0, 240, 160, '图二', { generationMode: 'image', composerContent: '二' }),
        canvasNode('c0', 'config', -300, 250, 240, 160, '无关', { generationMode: 'image', composerContent: '零' }),
      ],
      [
        { id: 'c1-i1', fromNodeId: 'c1', toNodeId: 'i1' },
        { id: 'i1-c2', fromNodeId: 'i1', toNodeId: 'c2' },
      ],
    );
    const { page } = await openCanvas(h, record);
    await nodeBox(page, 'note').click();
    await page.locator('[data-testid="node-toolbar"] [data-tool="saveAsset"]').click();
    await visible(page, 'text=已加入我的资产');
    const upload = h.fake.requests().find((r) => r.method === 'POST' && r.path === '/api/files');
    assert.equal(upload.multipart.files[0].filename, '夕阳下的海.md');
    const meta = h.fake.requests().find((r) => r.method === 'PUT' && r.path.startsWith('/api/files/'));
    assert.deepEqual(JSON.parse(meta.body), { title: '夕阳下的海', tags: [], source: 'Canvas' });

    await nodeBox(page, 'c1').click({ button: 'right' });
    await page.getByRole('menuitem', { name: '从此节点运行工作流' }).click();
    await page.getByTestId('run-dialog').getByRole('button', { name: '开始运行' }).click();
    await visible(page, 'text=已提交设备端离线执行,关闭客户端也会继续');
    assert.deepEqual(workflowData(h.fake.state).runs[0].steps.map((s) => s.id), ['config:c1', 'config:c2']);
    assert.deepEqual(await h.endTest(), []);
  },
});
