// Generation from canvas nodes in Chromium: stop, slow results with edits meanwhile, streamed text,
// speech, the device video merge and files dropped on the desktop client.
import assert from 'node:assert/strict';
import { canvasNode, canvasRecord, TINY_PNG } from '@quillmar/fake-device/demo/canvas.js';
import { modelsData } from '@quillmar/fake-device/services/models.js';
import { addFile } from '@quillmar/fake-device/services/files.js';
import { emitHostEvent, hostListening, installHostDouble } from '../host-double.mjs';
import { openCanvas as openSeeded, PANEL_CLOSED, visible } from '../canvasKit.mjs';
import { waitFor } from '../harness.mjs';

const picture = { json: { data: [{ b64_json: TINY_PNG.split(',')[1] }] } };
const savedDoc = (h, id) => h.fake.state.canvas.docs[id];
const saved = (h, canvasId, nodeId) => savedDoc(h, canvasId).nodes.find((n) => n.id === nodeId);
const nodeBox = (page, id) => page.locator(`[data-node-id="${id}"]`);

/** A reply held open until `release()`. */
function held(reply) {
  let release;
  const gate = new Promise((resolve) => (release = resolve));
  return { reply: { ...reply, gate }, release };
}

function openCanvas(h, record, { providers = false, ...options } = {}) {
  if (providers) Object.assign(modelsData(h.fake.state), { chat: [], gen: { image: [], video: [], audio: [] } });
  return openSeeded(h, record, { beforeLoad: PANEL_CLOSED, configured: providers, ...options });
}

async function openPanel(page, id) {
  const box = await nodeBox(page, id).boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  const panel = page.locator('[data-testid="config-node-panel"]');
  await panel.waitFor();
  return panel;
}

const outputsOf = (h, canvasId, id) => {
  const doc = savedDoc(h, canvasId);
  const ids = new Set(doc.connections.filter((c) => c.fromNodeId === id).map((c) => c.toNodeId));
  return doc.nodes.filter((n) => ids.has(n.id));
};

export const tests = [
  {
    name: 'canvas generation: a move and a rename during a slow picture survive its result and a reload',
    async run(h) {
      const record = canvasRecord('canvas-slow', '慢速画布', [
        canvasNode('cfg', 'config', -500, -150, 340, 240, '生成配置', { generationMode: 'image', count: '1', composerContent: '一只猫' }),
        canvasNode('m', 'text', -500, 250, 340, 240, '移动我', { content: 'move', status: 'success' }),
        canvasNode('r', 'text', -100, 250, 340, 240, '旧名', { content: 'rename', status: 'success' }),
      ]);
      const { page } = await openCanvas(h, record, { providers: true });
      const slow = held(picture);
      h.fake.script({ method: 'POST', path: '/v1/images/generations', reply: slow.reply });
      const panel = await openPanel(page, 'cfg');
      await panel.getByRole('button', { name: '开始生成' }).click();
      await waitFor(() => outputsOf(h, 'canvas-slow', 'cfg').some((n) => n.metadata.status === 'loading'), { what: 'a loading picture' });
      await page.keyboard.press('Escape');

      const m = await nodeBox(page, 'm').boundingBox();
      await page.mouse.move(m.x + m.width / 2, m.y + m.height / 2);
      await page.mouse.down();
      await page.mouse.move(m.x + m.width / 2 + 60, m.y + m.height / 2 + 30, { steps: 6 });
      await page.mouse.up();
      await waitFor(() => saved(h, 'canvas-slow', 'm').position.x === -440, { what: 'moved' });
      await nodeBox(page, 'r').hover();
      await nodeBox(page, 'r').getByTitle('双击修改节点名称').dblclick();
      await page.keyboard.press('ControlOrMeta+A');
      await page.keyboard.type('新名');
      await page.keyboard.press('Enter');
      await waitFor(() => saved(h, 'canvas-slow', 'r').title === '新名', { what: 'renamed' });

      slow.release();
      await waitFor(() => outputsOf(h, 'canvas-slow', 'cfg').some((n) => n.metadata.status === 'success'), { what: 'the picture landed' });
      await page.reload();
      await visible(page, '[data-testid="main-layout"]');
      await page.locator('[data-nav="image"]').click();
      await page.locator('[data-testid="canvas-links"] button', { hasText: '慢速画布' }).click();
      await visible(page, '[data-testid="canvas-board"] [data-node-id="m"]');
      assert.equal(await nodeBox(page, 'r').getByTitle('双击修改节点名称').innerText(), '新名');
      const doc = savedDoc(h, 'canvas-slow');
      assert.deepEqual(saved(h, 'canvas-slow', 'm').position, { x: -440, y: 280 });
      assert.equal(saved(h, 'canvas-slow', 'r').title, '新名');
      assert.match(outputsOf(h, 'canvas-slow', 'cfg')[0].metadata.storageKey, /^file:/);
      assert.equal(doc.nodes.length, 4);
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas generation: "停止" asks first, keeps the finished picture and returns the rest to idle with no error',
    async run(h) {
      const record = canvasRecord('canvas-stop', '停止画布', [
        canvasNode('cfg', 'config', -500, -150, 340, 240, '生成配置', { generationMode: 'image', count: '2', composerContent: '两只猫' }),
      ]);
      const { page } = await openCanvas(h, record, { providers: true });
      const slow = held(picture);
      h.fake.script({ method: 'POST', path: '/v1/images/generations', reply: picture });
      h.fake.script({ method: 'POST', path: '/v1/images/generations', reply: slow.reply });
      const panel = await openPanel(page, 'cfg');
      await panel.getByRole('button', { name: '开始生成' }).click();
      const outputs = () => outputsOf(h, 'canvas-stop', 'cfg');
      await waitFor(() => outputs().filter((n) => n.metadata.status === 'success').length === 1 && outputs().some((n) => n.metadata.status === 'loading'), { what: 'one done, one running' });
      await panel.getByRole('button', { name: '停止', exact: true }).click();
      const dialog = page.getByRole('alertdialog').or(page.getByRole('dialog')).filter({ hasText: '停止生成？' });
      await dialog.getByText('当前生成请求会被中断，已经生成完成的内容会保留。').waitFor();
      await dialog.getByRole('button', { name: '停止', exact: true }).click();
      await waitFor(() => saved(h, 'canvas-stop', 'cfg').metadata.status === 'idle' && outputs().every((n) => n.metadata.status !== 'loading'), { what: 'idle again' });
      slow.release();
      await panel.getByRole('button', { name: '开始生成' }).waitFor();
      assert.deepEqual(outputs().map((n) => n.metadata.status).sort(), ['idle', 'success']);
      assert.ok(outputs().every((n) => !n.metadata.errorDetails));
      assert.equal(await page.getByText('请求已取消').count(), 0);
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas generation: text streams from the Responses path into every output of one request, and speech comes from the speech path',
    async run(h) {
      const record = canvasRecord('canvas-media', '媒体画布', [
        canvasNode('cfg', 'config', -500, -150, 340, 240, '生成配置', { generationMode: 'text', count: '2', composerContent: '写一句海边的文案' }),
        canvasNode('t', 'text', -500, 300, 340, 240, '旧文案', { content: '海风很大', status: 'success' }),
      ]);
      const { page } = await openCanvas(h, record, { providers: true });
      const sse = ['海浪', '拍岸'].map((delta) => `data: ${JSON.stringify({ type: 'response.output_text.delta', delta })}\n\n`).join('') + 'data: [DONE]\n\n';
      h.fake.script({ method: 'POST', path: '/v1/responses', reply: { headers: { 'Content-Type': 'text/event-stream' }, body: sse } });
      const panel = await openPanel(page, 'cfg');
      await panel.getByRole('button', { name: '开始生成' }).click();
      const texts = () => outputsOf(h, 'canvas-media', 'cfg').filter((n) => n.type === 'text');
      await waitFor(() => texts().length === 2 && texts().every((n) => n.metadata.status === 'success'), { what: 'the two text outputs' });
      // count 2 spreads two outputs 276 apart around the config node; one completion fills both
      assert.deepEqual(texts().map((n) => [n.metadata.content, n.position.x, n.position.y]).sort((a, b) => a[2] - b[2]), [
        ['海浪拍岸', -64, -288],
        ['海浪拍岸', -64, -12],
      ]);
      const text = texts()[0];
      assert.equal(text.title, '写一句海边的文案');
      const completions = h.fake.requests().filter((r) => r.path === '/v1/responses');
      assert.equal(completions.length, 1);
      assert.equal(JSON.parse(completions[0].body).stream, true);
      await visible(page, `[data-node-id="${text.id}"] >> text=海浪拍岸`);

      h.fake.script({ method: 'POST', path: '/v1/audio/speech', reply: { headers: { 'Content-Type': 'audio/mpeg' }, bodyBase64: Buffer.from('ID3fake-mp3').toString('base64') } });
      await panel.getByRole('button', { name: '音频', exact: true }).click();
      await panel.getByRole('button', { name: '开始生成' }).click();
      await waitFor(() => outputsOf(h, 'canvas-media', 'cfg').some((n) => n.type === 'audio' && n.metadata.status === 'success'), { what: 'the audio output' });
      const audio = outputsOf(h, 'canvas-media', 'cfg').find((n) => n.type === 'audio');
      assert.match(audio.metadata.storageKey, /^file:/);
      assert.equal(audio.metadata.generationType, 'audio');
      const speech = JSON.parse(h.fake.requests().find((r) => r.path === '/v1/audio/speech').body);
      assert.equal(speech.input, '写一句海边的文案');
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas generation: the merge node joins two device videos in list order; one video is not enough',
    async run(h) {
      const a = addFile(h.fake.state, { name: 'a.mp4', mime: 'video/mp4', content: Buffer.from('AA') });
      const b = addFile(h.fake.state, { name: 'b.mp4', mime: 'video/mp4', content: Buffer.from('BB') });
      const video = (id, file, y) => canvasNode(id, 'video', -900, y, 420, 236, id, { content: `${h.fake.url}/api/files/${file.id}/raw`, storageKey: `file:${file.id}`, status: 'success' });
      const record = canvasRecord(
        'canvas-merge',
        '合并画布',
        [video('va', a, -300), video('vb', b, 0), canvasNode('mg', 'merge', -300, -150, 320, 300, '视频合并'), canvasNode('single', 'merge', -300, 250, 320, 300, '单个')],
        [
          { id: 'l1', fromNodeId: 'va', toNodeId: 'mg' },
          { id: 'l2', fromNodeId: 'vb', toNodeId: 'mg' },
          { id: 'l3', fromNodeId: 'va', toNodeId: 'single' },
        ],
      );
      const { page } = await openCanvas(h, record);
      const merge = nodeBox(page, 'mg');
      assert.deepEqual(await merge.locator('[data-testid="merge-item"]').allInnerTexts().then((t) => t.map((s) => s.split('\n')[1])), ['va', 'vb']);
      await merge.locator('[data-testid="merge-item"]').nth(1).getByRole('button', { name: '上移' }).click();
      await waitFor(() => JSON.stringify(saved(h, 'canvas-merge', 'mg').metadata.mergeOrder) === '["vb","va"]', { what: 'reordered' });
      await merge.getByRole('button', { name: '合并视频' }).click();
      await waitFor(() => outputsOf(h, 'canvas-merge', 'mg').some((n) => n.metadata.status === 'success'), { what: 'merged' });
      const out = outputsOf(h, 'canvas-merge', 'mg')[0];
      assert.equal(out.title, '合并视频');
      assert.deepEqual(out.position, { x: -300 + 320 + 96, y: -150 });
      assert.match(out.metadata.storageKey, /^file:/);
      assert.deepEqual(h.fake.state.files.concats, [{ file_ids: [b.id, a.id], name: '合并视频.mp4', subtitle_srt: undefined }]);

      // a row dragged below the other one puts it last
      const rows = merge.locator('[data-testid="merge-item"]');
      const first = await rows.nth(0).boundingBox();
      const second = await rows.nth(1).boundingBox();
      await page.mouse.move(first.x + 30, first.y + first.height / 2);
      await page.mouse.down();
      await page.mouse.move(second.x + 30, second.y + second.height - 2, { steps: 6 });
      await page.mouse.up();
      await waitFor(() => JSON.stringify(saved(h, 'canvas-merge', 'mg').metadata.mergeOrder) === '["va","vb"]', { what: 'dragged into place' });
      assert.deepEqual(saved(h, 'canvas-merge', 'mg').position, { x: -300, y: -150 }, 'the node itself stays');

      await nodeBox(page, 'single').getByRole('button', { name: '合并视频' }).click();
      await visible(page, 'text=至少连入 2 个视频再合并');
      assert.equal(h.fake.state.files.concats.length, 1);
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas generation: a file dropped on the desktop client is read through the host and placed where it fell',
    async run(h) {
      const record = canvasRecord('canvas-drop', '拖放画布', [canvasNode('a', 'text', -500, -150, 340, 240, 'A', { content: 'a', status: 'success' })]);
      const png = [...Buffer.from(TINY_PNG.split(',')[1], 'base64')];
      const { page } = await openCanvas(h, record, {
        beforeLoad: ({ context }) => installHostDouble(context, { commands: { read_dropped_file: png, local_scan: [] } }),
      });
      await waitFor(() => hostListening(page, 'drag://drop'), { what: 'the drop listener' });
      const board = await page.locator('[data-testid="canvas-board"]').boundingBox();
      const ratio = await page.evaluate(() => window.devicePixelRatio);
      const position = { x: (board.x + board.width - 100) * ratio, y: (board.y + 100) * ratio };
      await emitHostEvent(page, 'drag://drop', { paths: ['/home/u/pictures/sea.png'], position });
      await waitFor(() => savedDoc(h, 'canvas-drop').nodes.length === 2, { what: 'the dropped picture' });
      const added = savedDoc(h, 'canvas-drop').nodes[1];
      assert.equal(added.type, 'image');
      assert.equal(added.title, 'sea.png');
      assert.match(added.metadata.storageKey, /^file:/);
      const upload = h.fake.requests().find((r) => r.method === 'POST' && r.path === '/api/files');
      assert.ok(upload, 'stored on the device');
      // a drop outside the board adds nothing
      await emitHostEvent(page, 'drag://drop', { paths: ['/home/u/other.png'], position: { x: 1, y: 1 } });
      assert.equal(savedDoc(h, 'canvas-drop').nodes.length, 2);
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas generation: retrying an edited picture reads its references back, and says so when they are gone',
    async run(h) {
      const png = addFile(h.fake.state, { name: 'ref.png', mime: 'image/png', content: Buffer.from(TINY_PNG.split(',')[1], 'base64') });
      const edited = (id, references, y) =>
        canvasNode(id, 'image', -500, y, 340, 240, id, { status: 'error', errorDetails: 'boom', generationType: 'edit', prompt: '换成夜景', references });
      const record = canvasRecord('canvas-retry', '重试画布', [edited('lost', ['image:gone'], -300), edited('kept', [`file:${png.id}`], 100)]);
      const { page } = await openCanvas(h, record, { providers: true });
      await nodeBox(page, 'lost').getByRole('button', { name: '重试' }).click();
      await waitFor(() => saved(h, 'canvas-retry', 'lost').metadata.errorDetails === '参考图片已丢失，无法继续重试', { what: 'references lost' });

      h.fake.script({ method: 'POST', path: '/v1/images/edits', reply: picture });
      await nodeBox(page, 'kept').getByRole('button', { name: '重试' }).click();
      await waitFor(() => saved(h, 'canvas-retry', 'kept').metadata.status === 'success', { what: 'retried with its reference' });
      assert.deepEqual(saved(h, 'canvas-retry', 'kept').metadata.references, [`file:${png.id}`]);
      assert.equal(h.fake.requests().filter((r) => r.path === '/v1/images/edits').length, 1);
      assert.equal(h.fake.requests().filter((r) => r.path === '/v1/images/generations').length, 0);
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas generation: "一键优化" streams into the composer, and closing the panel cancels it silently',
    async run(h) {
      const record = canvasRecord('canvas-opt', '优化画布', [canvasNode('cfg', 'config', -500, -150, 340, 240, '生成配置', { generationMode: 'image', composerContent: '猫' })]);
      const { page } = await openCanvas(h, record, { providers: true });
      const sse = ['一只橘猫', '，坐在窗台'].map((delta) => `data: ${JSON.stringify({ type: 'response.output_text.delta', delta })}\n\n`).join('') + 'data: [DONE]\n\n';
      h.fake.script({ method: 'POST', path: '/v1/responses', reply: { headers: { 'Content-Type': 'text/event-stream' }, body: sse } });
      const panel = await openPanel(page, 'cfg');
      await panel.getByRole('button', { name: '一键优化' }).click();
      await waitFor(() => saved(h, 'canvas-opt', 'cfg').metadata.composerContent === '一只橘猫，坐在窗台', { what: 'the optimised prompt stored' });
      assert.equal(await panel.locator('[data-testid="composer-field"]').innerText(), '一只橘猫，坐在窗台');
      const sent = h.fake.requests().find((r) => r.path === '/v1/responses').body;
      assert.ok(sent.includes('你是提示词优化助手。'), 'the instruction goes along');

      const slow = held({ headers: { 'Content-Type': 'text/event-stream' }, body: sse.replace('一只橘猫', '不该出现') });
      h.fake.script({ method: 'POST', path: '/v1/responses', reply: slow.reply });
      await panel.getByRole('button', { name: '一键优化' }).click();
      await waitFor(() => h.fake.requests().filter((r) => r.path === '/v1/responses').length === 2, { what: 'the second request' });
      const board = await page.locator('[data-testid="canvas-board"]').boundingBox();
      await page.mouse.click(board.x + 20, board.y + board.height - 20);
      await panel.waitFor({ state: 'detached' });
      slow.release();
      await openPanel(page, 'cfg');
      assert.equal(saved(h, 'canvas-opt', 'cfg').metadata.composerContent, '一只橘猫，坐在窗台');
      assert.equal(await page.getByText('优化失败，请稍后重试').count(), 0);
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas generation: a config node in video mode fills its video output from the video task',
    async run(h) {
      const record = canvasRecord('canvas-vid', '视频画布', [canvasNode('cfg', 'config', -500, -150, 340, 240, '生成配置', { generationMode: 'video', composerContent: '海浪', seconds: '4' })]);
      const { page } = await openCanvas(h, record, { providers: true });
      h.fake.script({ method: 'POST', path: '/v1/videos', reply: { json: { id: 'vid-1', status: 'queued' } } });
      h.fake.script({ method: 'GET', path: '/v1/videos/vid-1', reply: { json: { id: 'vid-1', status: 'completed' } } });
      h.fake.script({ method: 'GET', path: '/v1/videos/vid-1/content', reply: { headers: { 'Content-Type': 'video/mp4' }, bodyBase64: Buffer.from('fake-mp4').toString('base64') } });
      const panel = await openPanel(page, 'cfg');
      await panel.getByRole('button', { name: '开始生成' }).click();
      await waitFor(() => outputsOf(h, 'canvas-vid', 'cfg').some((n) => n.metadata.status === 'success' || n.metadata.status === 'error'), { what: 'the video output' });
      const video = outputsOf(h, 'canvas-vid', 'cfg')[0];
      assert.equal(video.metadata.status, 'success', String(video.metadata.errorDetails));
      assert.equal(video.type, 'video');
      assert.match(video.metadata.storageKey, /^file:/);
      assert.deepEqual([video.metadata.generationType, video.metadata.prompt, video.metadata.seconds], ['video', '海浪', '4']);
      assert.equal(saved(h, 'canvas-vid', 'cfg').metadata.status, 'success');
      const form = h.fake.requests().find((r) => r.path === '/v1/videos' && r.method === 'POST');
      assert.ok(form, 'the task was created');
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas generation: an image node generates into itself from its bar, and two pictures make it a batch root',
    async run(h) {
      const record = canvasRecord('canvas-self', '自生成画布', [canvasNode('img', 'image', -500, -150, 340, 240, '图')]);
      const { page } = await openCanvas(h, record, { providers: true });
      h.fake.script({ method: 'POST', path: '/v1/images/generations', reply: picture });
      h.fake.script({ method: 'POST', path: '/v1/images/edits', reply: picture, times: 2 });
      const box = await nodeBox(page, 'img').boundingBox();
      await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
      const bar = page.locator('[data-testid="execution-bar"]');
      await bar.waitFor();
      assert.ok(await bar.getByText('参数继承画布默认(顶栏「生成默认」可改)').isVisible());
      await bar.locator('[data-testid="composer-field"]').click();
      await page.keyboard.type('一只狗');
      await bar.getByRole('button', { name: '生成', exact: true }).click();
      await waitFor(() => saved(h, 'canvas-self', 'img').metadata.status === 'success', { what: 'the picture in the node itself' });
      assert.match(saved(h, 'canvas-self', 'img').metadata.storageKey, /^file:/);
      assert.equal(saved(h, 'canvas-self', 'img').metadata.prompt, '一只狗');

      await bar.locator('[data-testid="image-count-pills"] button', { hasText: '2 张' }).click();
      await bar.getByText('已覆盖 1 项画布默认').waitFor();
      await bar.getByRole('button', { name: '生成', exact: true }).click();
      await waitFor(() => (saved(h, 'canvas-self', 'img').metadata.batchChildIds ?? []).length === 2, { what: 'a batch root' });
      const children = () => savedDoc(h, 'canvas-self').nodes.filter((n) => n.metadata.batchRootId === 'img');
      await waitFor(() => children().length === 2 && children().every((n) => n.metadata.status === 'success'), { what: 'two children' });
      assert.ok(children().every((n) => n.metadata.sourceNodeId === 'img'));
      assert.equal(h.fake.requests().filter((r) => r.path === '/v1/images/edits').length, 2, 'its own picture is the reference');
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas generation: a text node with text is rewritten by a request into a new output; an empty one streams into itself',
    async run(h) {
      const record = canvasRecord('canvas-edit-text', '改写画布', [
        canvasNode('t', 'text', -500, -150, 340, 240, '原文', { content: '海风很大，浪也很高', status: 'success' }),
        canvasNode('e', 'text', -500, 250, 340, 240, '空白', { content: '' }),
      ]);
      const { page } = await openCanvas(h, record, { providers: true });
      const answer = (text) => ({ headers: { 'Content-Type': 'text/event-stream' }, body: `data: ${JSON.stringify({ type: 'response.output_text.delta', delta: text })}\n\ndata: [DONE]\n\n` });
      h.fake.script({ method: 'POST', path: '/v1/responses', reply: answer('海风大，浪高') });
      h.fake.script({ method: 'POST', path: '/v1/responses', reply: answer('一首短诗') });
      const run = async (id, request) => {
        const box = await nodeBox(page, id).boundingBox();
        await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
        const bar = page.locator('[data-testid="execution-bar"]');
        await bar.locator('[data-testid="composer-field"]').click();
        await page.keyboard.type(request);
        await bar.getByRole('button', { name: '生成', exact: true }).click();
      };
      await run('t', '更短');
      await waitFor(() => outputsOf(h, 'canvas-edit-text', 't').some((n) => n.metadata.status === 'success'), { what: 'the rewritten text' });
      const sent = JSON.parse(h.fake.requests().find((r) => r.path === '/v1/responses').body);
      assert.ok(JSON.stringify(sent.input).includes('请根据要求修改以下文本。\\n\\n原文：\\n海风很大，浪也很高\\n\\n修改要求：\\n更短'));
      assert.equal(outputsOf(h, 'canvas-edit-text', 't')[0].metadata.content, '海风大，浪高');
      assert.equal(saved(h, 'canvas-edit-text', 't').metadata.content, '海风很大，浪也很高', 'the original stays');

      await run('e', '写一首短诗');
      await waitFor(() => saved(h, 'canvas-edit-text', 'e').metadata.status === 'success', { what: 'text into itself' });
      assert.equal(saved(h, 'canvas-edit-text', 'e').metadata.content, '一首短诗');
      await visible(page, '[data-node-id="e"] >> text=一首短诗');
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas generation: a video through the platform path waits on the device, looking every 2.5 s by the page clock',
    async run(h) {
      const record = canvasRecord('canvas-platform', '平台视频画布', [canvasNode('cfg', 'config', -500, -150, 340, 240, '生成配置', { generationMode: 'video', composerContent: '海浪', seconds: '5' })]);
      const { page } = await openCanvas(h, record, { clock: true });
      const panel = await openPanel(page, 'cfg');
      await panel.getByRole('button', { name: '开始生成' }).click();
      const created = await waitFor(() => h.fake.state.models.generations?.list[0], { what: 'the platform task' });
      assert.deepEqual([created.type, created.model, created.prompt], ['video', 'kling-1', '海浪']);
      const video = () => outputsOf(h, 'canvas-platform', 'cfg').find((n) => n.type === 'video');
      await waitFor(
        async () => {
          await page.clock.runFor(2500);
          return video()?.metadata.status === 'success';
        },
        { what: 'the video landed' },
      );
      assert.match(video().metadata.storageKey, /^file:/);
      assert.ok(h.fake.requests().filter((r) => r.method === 'GET' && r.path === '/api/generations').length >= 2);
      assert.deepEqual(await h.endTest(), []);
    },
  },
];
