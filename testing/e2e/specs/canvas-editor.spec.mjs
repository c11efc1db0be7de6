// The canvas editor in Chromium: a seeded canvas opened from the content-creation tab, edited with
// pointer, wheel and keyboard, and saved back to the fake device.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { canvasNode, canvasRecord, showcaseCanvas } from '@quillmar/fake-device/demo/canvas.js';
import { modelsData } from '@quillmar/fake-device/services/models.js';
import { TINY_PNG } from '@quillmar/fake-device/demo/canvas.js';
import { openCanvas as openSeeded, PANEL_CLOSED, visible } from '../canvasKit.mjs';
import { waitFor } from '../harness.mjs';


const openCanvas = (h, record, options = {}) => openSeeded(h, record, { beforeLoad: PANEL_CLOSED, ...options });

const nodeBox = (page, id) => page.locator(`[data-node-id="${id}"]`);
const boxOf = async (page, id) => nodeBox(page, id).boundingBox();
const centreOf = async (page, id) => {
  const box = await boxOf(page, id);
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
};
const selectedIds = (page) => page.locator('[data-selected]').evaluateAll((els) => els.map((e) => e.dataset.nodeId).sort());
const worldTransform = (page) => page.locator('[data-testid="canvas-world"]').evaluate((e) => e.style.transform);
const savedDoc = (h, id) => h.fake.state.canvas.docs[id];
const puts = (h, id) => h.fake.requests().filter((r) => r.method === 'PUT' && r.path === `/api/canvas/${id}`);

async function drag(page, from, to, { steps = 8, button = 'left' } = {}) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down({ button });
  await page.mouse.move(to.x, to.y, { steps });
  await page.mouse.up({ button });
}

function editingCanvas() {
  return canvasRecord('canvas-edit', '编辑画布', [
    canvasNode('group-1', 'group', 0, -300, 500, 400, '组'),
    canvasNode('a', 'text', -500, -300, 340, 240, 'A', { content: 'alpha', status: 'success' }),
    canvasNode('b', 'image', -500, 20, 340, 240, 'B'),
  ]);
}

export const tests = [
  {
    name: 'canvas editor: wheel zooms about the pointer, Space and the middle button pan, the marquee selects',
    async run(h) {
      const { page } = await openCanvas(h, editingCanvas());
      const before = await centreOf(page, 'a');
      await page.mouse.move(before.x, before.y);
      await page.mouse.wheel(0, -100);
      await waitFor(async () => (await worldTransform(page)).includes('scale(1.1)'), { what: 'zoomed in by 1.1' });
      const after = await centreOf(page, 'a');
      assert.ok(Math.abs(after.x - before.x) < 1 && Math.abs(after.y - before.y) < 1, 'the point under the pointer stays');

      const start = await boxOf(page, 'a');
      const board = await page.locator('[data-testid="canvas-board"]').boundingBox();
      const empty = { x: board.x + board.width / 2, y: board.y + 40 };
      await page.keyboard.down(' ');
      await drag(page, empty, { x: empty.x - 100, y: empty.y - 50 });
      await page.keyboard.up(' ');
      await waitFor(async () => Math.round((await boxOf(page, 'a')).x) === Math.round(start.x - 100), { what: 'Space pan' });
      await drag(page, empty, { x: empty.x + 50, y: empty.y }, { button: 'middle' });
      await waitFor(async () => Math.round((await boxOf(page, 'a')).x) === Math.round(start.x - 50), { what: 'middle-button pan' });

      const a = await boxOf(page, 'a');
      const b = await boxOf(page, 'b');
      await drag(page, { x: a.x + a.width + 20, y: a.y + a.height + 20 }, { x: a.x + a.width - 30, y: a.y + a.height - 30 });
      assert.deepEqual(await selectedIds(page), ['a']);
      await page.keyboard.down('Shift');
      await drag(page, { x: b.x + b.width + 20, y: b.y - 10 }, { x: b.x + b.width - 30, y: b.y + 30 });
      await page.keyboard.up('Shift');
      assert.deepEqual(await selectedIds(page), ['a', 'b']);
      await page.mouse.click(b.x + b.width + 20, b.y - 10);
      assert.deepEqual(await selectedIds(page), []);
      await page.keyboard.press('Control+a');
      assert.deepEqual(await selectedIds(page), ['a', 'b', 'group-1']);
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas editor: a drag into a group joins it inside the inset, Delete, undo and redo, and a reload keeps it',
    async run(h) {
      const { page } = await openCanvas(h, editingCanvas());
      await page.keyboard.press('Control+z');
      assert.equal(await nodeBox(page, 'a').count(), 1, 'undo right after opening does nothing');

      const a = await centreOf(page, 'a');
      const group = await boxOf(page, 'group-1');
      await drag(page, a, { x: group.x + 100, y: group.y + 150 });
      await waitFor(() => savedDoc(h, 'canvas-edit').nodes.find((n) => n.id === 'a').metadata.groupId === 'group-1', { what: 'joined and saved' });
      const joined = savedDoc(h, 'canvas-edit').nodes.find((n) => n.id === 'a');
      assert.equal(joined.position.x, 24, 'shifted 24 inside the left edge');
      assert.ok(puts(h, 'canvas-edit').length > 0);

      const bCentre = await centreOf(page, 'b');
      await page.mouse.click(bCentre.x, bCentre.y);
      assert.deepEqual(await selectedIds(page), ['b']);
      await page.keyboard.press('Delete');
      await waitFor(async () => (await nodeBox(page, 'b').count()) === 0, { what: 'deleted' });
      await page.keyboard.press('Control+z');
      await waitFor(async () => (await nodeBox(page, 'b').count()) === 1, { what: 'undone' });
      await page.keyboard.press('Control+Shift+z');
      await waitFor(async () => (await nodeBox(page, 'b').count()) === 0, { what: 'redone' });
      await waitFor(() => !savedDoc(h, 'canvas-edit').nodes.some((n) => n.id === 'b'), { what: 'delete saved' });

      await page.reload();
      await visible(page, '[data-testid="main-layout"]');
      await page.locator('[data-nav="image"]').click();
      await page.locator('[data-testid="canvas-links"] button', { hasText: '编辑画布' }).click();
      await visible(page, '[data-node-id="a"]');
      assert.equal(await nodeBox(page, 'b').count(), 0);
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas editor: connections follow the rules, a drop on empty canvas opens the create menu',
    async run(h) {
      const record = canvasRecord('canvas-connect', '连线画布', [
        canvasNode('cfg', 'config', -500, -300, 340, 240, '生成配置', { generationMode: 'image' }),
        canvasNode('img', 'image', 0, -300, 340, 240, '图'),
        canvasNode('g', 'group', -500, 0, 460, 300, '组'),
        canvasNode('m', 'text', -476, 24, 200, 160, '成员', { groupId: 'g' }),
      ]);
      // the view starts moved right, so the tool bar on the left covers no handle
      const { page } = await openCanvas(h, { ...record, viewport: { x: 640, y: 400, k: 1 } });
      const handle = async (id, side) => {
        const box = await page.locator(`[data-node-id="${id}"] [data-handle="${side}"]`).boundingBox();
        return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
      };
      const saved = () => savedDoc(h, 'canvas-connect').connections.map((c) => `${c.fromNodeId}>${c.toNodeId}`);

      await drag(page, await handle('cfg', 'target'), await centreOf(page, 'img'));
      await waitFor(() => saved().includes('img>cfg'), { what: 'image → config' });

      const group = await boxOf(page, 'g');
      await drag(page, await handle('m', 'source'), { x: group.x + group.width - 30, y: group.y + group.height - 30 });
      await visible(page, 'text=这两个节点之间不能连接');
      assert.deepEqual(saved(), ['img>cfg']);

      const img = await boxOf(page, 'img');
      await drag(page, await handle('img', 'source'), { x: img.x + img.width / 2, y: img.y + img.height + 80 });
      await visible(page, '[role="menu"][aria-label="引用该节点生成"]');
      await page.getByRole('menuitem', { name: '视频生成' }).click();
      await waitFor(() => savedDoc(h, 'canvas-connect').nodes.some((n) => n.type === 'video'), { what: 'video node saved' });
      const video = savedDoc(h, 'canvas-connect').nodes.find((n) => n.type === 'video');
      await waitFor(() => saved().includes(`img>${video.id}`), { what: 'image → new video' });
      assert.deepEqual(await selectedIds(page), [video.id]);
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas editor: the node picker, clipboard text, copy and paste, and dropped files',
    async run(h) {
      const { page, context } = await openCanvas(h, editingCanvas());
      await context.grantPermissions(['clipboard-read', 'clipboard-write']);
      const count = () => savedDoc(h, 'canvas-edit').nodes.length;

      const b = await boxOf(page, 'b');
      await page.mouse.dblclick(b.x + b.width + 60, b.y + b.height - 20);
      await visible(page, '[role="menu"][aria-label="选择节点"]');
      await page.getByRole('menuitem', { name: '音频' }).click();
      await waitFor(() => savedDoc(h, 'canvas-edit').nodes.some((n) => n.type === 'audio'), { what: 'picked audio node' });

      await page.evaluate(() => navigator.clipboard.writeText('剪切板里的一段文字'));
      await page.mouse.click(b.x + b.width + 20, b.y - 10);
      await page.keyboard.press('Control+v');
      await visible(page, 'text=已从剪切板添加文本');
      await waitFor(() => savedDoc(h, 'canvas-edit').nodes.some((n) => n.type === 'text' && n.metadata.content === '剪切板里的一段文字'), { what: 'clipboard text node' });
      const pasted = savedDoc(h, 'canvas-edit').nodes.find((n) => n.metadata.content === '剪切板里的一段文字');
      assert.equal(pasted.title, '剪切板里的一段文字');
      assert.equal(pasted.metadata.status, 'success');

      const a = await centreOf(page, 'a');
      await page.mouse.click(a.x, a.y);
      await page.keyboard.press('Escape');
      await page.mouse.click(a.x, a.y, { modifiers: ['Shift'] });
      await page.keyboard.press('Control+c');
      const before = count();
      await page.keyboard.press('Control+v');
      await page.keyboard.press('Control+v');
      await waitFor(() => count() === before + 2, { what: 'two pasted copies' });
      const copies = savedDoc(h, 'canvas-edit').nodes.filter((n) => n.title === 'A Copy');
      assert.equal(copies.length, 2);
      assert.notEqual(copies[0].id, copies[1].id);
      assert.match(copies[0].id, /^text-\d+-0-[0-9a-z]{5}$/);

      const uploadsBefore = h.fake.requests().filter((r) => r.method === 'POST' && r.path === '/api/files').length;
      const drop = (point) =>
        page.evaluate(({ x, y }) => {
          const png = Uint8Array.from(atob('iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAYAAAD0In+KAAAAEUlEQVR4nGNgaPn//2ex2H8AFQIFBBmB7doAAAAASUVORK5CYII='), (c) => c.charCodeAt(0));
          const data = new DataTransfer();
          data.items.add(new File([png], 'pic.png', { type: 'image/png' }));
          data.items.add(new File([new Uint8Array([0, 0, 0, 24, 102, 116, 121, 112])], 'clip.mp4', { type: 'video/mp4' }));
          data.items.add(new File(['x'], 'notes.pdf', { type: 'application/pdf' }));
          const target = document.elementFromPoint(x, y);
          target.dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true, clientX: x, clientY: y, dataTransfer: data }));
        }, point);
      const nodesBefore = count();
      await drop({ x: b.x + b.width + 20, y: b.y - 10 });
      await waitFor(() => count() === nodesBefore + 2, { what: 'two dropped nodes' });
      await drop({ x: b.x + b.width + 20, y: b.y - 10 });
      await waitFor(() => count() === nodesBefore + 4, { what: 'dropped again' });
      const dropped = savedDoc(h, 'canvas-edit').nodes.slice(nodesBefore, nodesBefore + 2);
      assert.deepEqual(dropped.map((n) => n.type), ['image', 'video']);
      assert.deepEqual([dropped[1].position.x - dropped[0].position.x, dropped[1].position.y - dropped[0].position.y], [40, 40]);
      assert.deepEqual([dropped[1].width, dropped[1].height], [420, 236]);
      assert.deepEqual([dropped[0].width, dropped[0].height], [2, 1]);
      const uploads = h.fake.requests().filter((r) => r.method === 'POST' && r.path === '/api/files').length - uploadsBefore;
      assert.equal(uploads, 2, 'the second drop reuses both stored files');
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas editor: every built-in node type in light and dark (screenshots left for a person)',
    async run(h) {
      const { page } = await openCanvas(h, showcaseCanvas(), { viewport: { width: 1600, height: 1000 } });
      mkdirSync(new URL('../screenshots/', import.meta.url), { recursive: true });
      for (const theme of ['light', 'dark']) {
        await page.evaluate((t) => document.documentElement.classList.toggle('dark', t === 'dark'), theme);
        await page.locator('[data-testid="canvas-area"]').evaluate((e, t) => e.classList.toggle('dark', t === 'dark'), theme);
        await page.screenshot({ path: new URL(`../screenshots/canvas-editor-${theme}.png`, import.meta.url).pathname });
      }
      assert.equal(await page.locator('[data-node-type]').count(), showcaseCanvas().nodes.length);
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas editor: a config node keeps its placeholders in step with mode and count; its image settings align and stay off the canvas',
    async run(h) {
      const { page } = await openCanvas(h, canvasRecord('canvas-config', '配置画布', [canvasNode('cfg', 'config', -500, -150, 340, 240, '生成配置', { generationMode: 'image', count: '1' })]));
      const placeholders = () => savedDoc(h, 'canvas-config').nodes.filter((n) => n.metadata.autoPlaceholder).map((n) => n.title);
      const cfg = await centreOf(page, 'cfg');
      await page.mouse.click(cfg.x, cfg.y);
      const panel = page.locator('[data-testid="config-node-panel"]');
      await panel.waitFor();
      await panel.locator('[data-testid="image-count-pills"] button', { hasText: '3 张' }).click();
      await waitFor(() => placeholders().length === 3, { what: 'three placeholders' });
      assert.deepEqual(placeholders(), ['待生成图片', '待生成图片', '待生成图片']);
      const links = savedDoc(h, 'canvas-config').connections.filter((c) => c.fromNodeId === 'cfg');
      assert.equal(links.length, 3);
      await panel.getByRole('button', { name: '视频', exact: true }).click();
      await waitFor(() => placeholders().join() === '待生成视频', { what: 'one video placeholder' });

      await panel.getByRole('button', { name: '生图', exact: true }).click();
      await panel.locator('[data-preset="16:9"]').click();
      const width = panel.locator('[data-testid="image-width"]');
      await width.fill('1000');
      await width.press('Enter');
      await waitFor(() => savedDoc(h, 'canvas-config').nodes.find((n) => n.id === 'cfg').metadata.size === '1008x1024', { what: 'aligned width' });

      const before = await worldTransform(page);
      const box = await panel.boundingBox();
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      await page.mouse.wheel(0, -300);
      await page.mouse.move(cfg.x, cfg.y);
      await page.mouse.wheel(0, -100);
      await waitFor(async () => (await worldTransform(page)) !== before, { what: 'the board zooms outside the panel' });
      assert.match(await worldTransform(page), /scale\(1\.1\)/, 'only the wheel outside the panel zoomed');
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas editor: "开始生成" fills the placeholders one request each, and one failure of four says "部分图片生成失败"',
    async run(h) {
      Object.assign(modelsData(h.fake.state), { chat: [], gen: { image: [], video: [], audio: [] } });
      const picture = { json: { data: [{ b64_json: TINY_PNG.split(',')[1] }] } };
      const record = canvasRecord('canvas-gen', '生成画布', [canvasNode('cfg', 'config', -500, -150, 340, 240, '生成配置', { generationMode: 'image', count: '3', composerContent: '一只猫' })]);
      const { page } = await openCanvas(h, record, { configured: true });
      const imageCalls = () => h.fake.requests().filter((r) => r.method === 'POST' && r.path === '/v1/images/generations');
      const outputs = () => {
        const doc = savedDoc(h, 'canvas-gen');
        const ids = new Set(doc.connections.filter((c) => c.fromNodeId === 'cfg').map((c) => c.toNodeId));
        return doc.nodes.filter((n) => ids.has(n.id));
      };

      h.fake.script({ method: 'POST', path: '/v1/images/generations', reply: picture, times: 3 });
      const cfg = await centreOf(page, 'cfg');
      await page.mouse.click(cfg.x, cfg.y);
      const panel = page.locator('[data-testid="config-node-panel"]');
      await panel.getByRole('button', { name: '开始生成' }).click();
      await waitFor(() => outputs().length === 3 && outputs().every((n) => n.metadata.status === 'success'), { what: 'three pictures' });
      assert.equal(imageCalls().length, 3);
      for (const call of imageCalls()) assert.equal(JSON.parse(call.body).n ?? 1, 1);
      for (const node of outputs()) {
        assert.match(node.metadata.storageKey, /^file:/);
        assert.equal(node.metadata.generationType, 'generation');
        assert.equal(node.metadata.prompt, '一只猫');
        assert.equal(node.metadata.count, '1');
      }
      await waitFor(() => savedDoc(h, 'canvas-gen').nodes.find((n) => n.id === 'cfg').metadata.status === 'success', { what: 'config done' });

      await panel.locator('[data-testid="image-count-pills"] button', { hasText: '4 张' }).click();
      h.fake.script({ method: 'POST', path: '/v1/images/generations', reply: picture, times: 3 });
      h.fake.script({ method: 'POST', path: '/v1/images/generations', reply: { status: 500, json: { error: { message: 'boom' } } }, times: 1 });
      await waitFor(() => outputs().filter((n) => !n.metadata.content).length === 4, { what: 'four empty placeholders' });
      await panel.getByRole('button', { name: '开始生成' }).click();
      await visible(page, 'text=部分图片生成失败');
      await waitFor(() => outputs().filter((n) => n.metadata.status === 'success').length === 6, { what: 'three more pictures' });
      const failed = outputs().find((n) => n.metadata.status === 'error');
      assert.equal(imageCalls().length, 7);

      h.fake.script({ method: 'POST', path: '/v1/images/generations', reply: picture, times: 1 });
      await page.keyboard.press('Escape');
      await nodeBox(page, failed.id).scrollIntoViewIfNeeded();
      await nodeBox(page, failed.id).getByRole('button', { name: '重试' }).click();
      await waitFor(() => savedDoc(h, 'canvas-gen').nodes.find((n) => n.id === failed.id).metadata.status === 'success', { what: 'retried in place' });
      assert.equal(savedDoc(h, 'canvas-gen').nodes.find((n) => n.id === failed.id).metadata.prompt, '一只猫');
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas editor: a corner drag resizes a picture at its own ratio',
    async run(h) {
      const record = canvasRecord('canvas-resize', '缩放画布', [canvasNode('img', 'image', -500, -150, 400, 200, '图', { content: TINY_PNG, naturalWidth: 400, naturalHeight: 200, status: 'success' })]);
      const { page } = await openCanvas(h, record);
      const centre = await centreOf(page, 'img');
      await page.mouse.click(centre.x, centre.y);
      const corner = await nodeBox(page, 'img').locator('[data-resize="se"]').boundingBox();
      const from = { x: corner.x + corner.width / 2, y: corner.y + corner.height / 2 };
      await drag(page, from, { x: from.x + 100, y: from.y + 10 });
      await waitFor(() => savedDoc(h, 'canvas-resize').nodes[0].width !== 400, { what: 'resized' });
      const node = savedDoc(h, 'canvas-resize').nodes[0];
      assert.deepEqual([Math.round(node.width), Math.round(node.height), node.position], [500, 250, { x: -500, y: -150 }]);
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas editor: the generic video form writes 720x1280 for 9:16 and rewrites it to 480x854 at 480',
    async run(h) {
      const { page } = await openCanvas(h, canvasRecord('canvas-video', '视频设置画布', [canvasNode('cfg', 'config', -500, -150, 340, 240, '生成配置', { generationMode: 'video' })]));
      const size = () => savedDoc(h, 'canvas-video').nodes.find((n) => n.id === 'cfg').metadata.size;
      const cfg = await centreOf(page, 'cfg');
      await page.mouse.click(cfg.x, cfg.y);
      const panel = page.locator('[data-testid="video-settings"]');
      await panel.locator('[data-ratio="9:16"]').click();
      await waitFor(() => size() === '720x1280', { what: '720x1280' });
      await panel.locator('[data-testid="video-resolution"] button', { hasText: '480p' }).click();
      await waitFor(() => size() === '480x854', { what: '480x854' });
      assert.equal(savedDoc(h, 'canvas-video').nodes.find((n) => n.id === 'cfg').metadata.vquality, '480');
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas editor: the composer turns "@" picks into chips stored as node tokens, never as markup',
    async run(h) {
      const record = canvasRecord(
        'canvas-compose',
        '组装画布',
        [
          canvasNode('img', 'image', -500, -300, 340, 170, '<img src=x onerror=alert(1)>', { content: TINY_PNG, status: 'success' }),
          canvasNode('cfg', 'config', -100, -150, 340, 240, '生成配置', { generationMode: 'image' }),
        ],
        [{ id: 'l1', fromNodeId: 'img', toNodeId: 'cfg' }],
      );
      const { page } = await openCanvas(h, record);
      const cfg = await centreOf(page, 'cfg');
      await page.mouse.click(cfg.x, cfg.y);
      const field = page.locator('[data-testid="composer-field"]');
      await field.click();
      await page.keyboard.type('画 @img');
      await visible(page, '[data-testid="mention-list"]');
      await page.keyboard.press('Enter');
      await page.keyboard.type('的猫');
      await field.blur();
      const stored = () => savedDoc(h, 'canvas-compose').nodes.find((n) => n.id === 'cfg').metadata.composerContent;
      await waitFor(() => stored() === '画 @[node:img] 的猫', { what: 'tokens stored' });
      assert.equal(await field.locator('[data-node-id="img"]').innerText(), '@图片1');
      assert.equal(await field.locator('img').count(), 0);
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas editor: "生成" on a text node creates a config node fed by it and opens its panel',
    async run(h) {
      const { page } = await openCanvas(h, canvasRecord('canvas-text', '文本画布', [canvasNode('t', 'text', -600, -150, 340, 240, '文案', { content: '海边的日落' })]));
      await nodeBox(page, 't').hover();
      await page.getByRole('button', { name: '生成', exact: true }).click();
      await visible(page, '[data-testid="config-node-panel"]');
      const doc = () => savedDoc(h, 'canvas-text');
      await waitFor(() => doc().nodes.some((n) => n.type === 'config'), { what: 'config node saved' });
      const config = doc().nodes.find((n) => n.type === 'config');
      assert.deepEqual(config.position, { x: -600 + 340 + 96, y: -150 });
      assert.ok(doc().connections.some((c) => c.fromNodeId === 't' && c.toNodeId === config.id));
      assert.deepEqual(doc().nodes.find((n) => n.id === 't').metadata, { status: 'success', content: '海边的日落', prompt: '海边的日落' });
      assert.deepEqual(await h.endTest(), []);
    },
  },
];
