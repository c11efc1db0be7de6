// A node's own settings in Chromium: the Seedance form down to the task it sends, a user call
// script asked for first, the speech and text settings of the execution bar, and the tool bar's
// run of a node on its own.
import assert from 'node:assert/strict';
import { canvasNode, canvasRecord, TINY_PNG } from '@quillmar/fake-device/demo/canvas.js';
import { modelsData } from '@quillmar/fake-device/services/models.js';
import { uiData } from '@quillmar/fake-device/services/ui.js';
import { openCanvas as openSeeded, PANEL_CLOSED, visible } from '../canvasKit.mjs';
import { seedStorage, waitFor } from '../harness.mjs';

const savedDoc = (h, id) => h.fake.state.canvas.docs[id];
const saved = (h, canvasId, nodeId) => savedDoc(h, canvasId).nodes.find((n) => n.id === nodeId);
const nodeBox = (page, id) => page.locator(`[data-node-id="${id}"]`);
const bodyOf = (h, path) => JSON.parse(h.fake.requests().find((r) => r.method === 'POST' && r.path === path).body);

const noPlatformModels = (h) => Object.assign(modelsData(h.fake.state), { chat: [], gen: { image: [], video: [], audio: [] } });

/** Local storage holding an AI configuration with these channels, as the configuration screen keeps it (no platform models replace it). */
function withChannels(h, channels, defaults) {
  noPlatformModels(h);
  const key = `infinite-canvas:ai_config_store::u${uiData(h.fake.state).user.id}`;
  const config = { channels: channels.map((channel) => ({ baseUrl: `${h.fake.url}/v1`, apiKey: 'k-test', ...channel })), ...defaults };
  const seed = seedStorage({ [key]: JSON.stringify({ state: { config, webdav: {} }, version: 0 }) });
  return async (opened) => {
    await PANEL_CLOSED(opened);
    await seed(opened);
  };
}

async function openBar(page, id) {
  const box = await nodeBox(page, id).boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  const bar = page.locator('[data-testid="execution-bar"]');
  await bar.waitFor();
  return bar;
}

async function typePrompt(page, bar, text) {
  await bar.locator('[data-testid="composer-field"]').click();
  await page.keyboard.type(text);
}

const SCRIPT_PICTURE = `return '${TINY_PNG}';`;

export const tests = [
  {
    name: 'canvas node settings: the Seedance form shapes the empty node and is what the task is created with',
    async run(h) {
      const record = canvasRecord('canvas-seedance', 'Seedance 画布', [canvasNode('v', 'video', -500, -150, 420, 236, '视频')]);
      const beforeLoad = withChannels(h, [{ id: 'ark', name: '方舟', apiFormat: 'ark', models: [{ name: 'seedance-pro', capability: 'video' }] }], { videoModel: 'ark::seedance-pro' });
      const { page } = await openSeeded(h, record, { beforeLoad, clock: true });
      const bar = await openBar(page, 'v');
      const form = bar.locator('[data-testid="seedance-settings"]');
      await form.getByRole('button', { name: '1080p', exact: true }).click();
      await form.locator('[data-ratio="16:9"]').getByText('1920x1080').waitFor();
      await form.locator('[data-ratio="9:16"]').click();
      await waitFor(() => saved(h, 'canvas-seedance', 'v').width === 133, { what: 'the empty node takes the 9:16 shape' });
      assert.deepEqual([saved(h, 'canvas-seedance', 'v').width, saved(h, 'canvas-seedance', 'v').height], [133, 236]);
      await form.getByRole('button', { name: '5s', exact: true }).click();
      await form.getByRole('switch', { name: '生成声音' }).uncheck();
      await form.getByRole('switch', { name: '添加水印' }).check();
      await waitFor(() => saved(h, 'canvas-seedance', 'v').metadata.generation?.paramsOverride?.watermark === 'true', { what: 'the settings stored' });
      await typePrompt(page, bar, '海浪');

      const task = '/v1/contents/generations/tasks';
      h.fake.script({ method: 'POST', path: task, reply: { json: { id: 'cgt-1' } } });
      h.fake.script({ method: 'GET', path: `${task}/cgt-1`, reply: { json: { id: 'cgt-1', status: 'running' } } });
      h.fake.script({ method: 'GET', path: `${task}/cgt-1`, reply: { json: { id: 'cgt-1', status: 'succeeded', content: { video_url: `${h.fake.url}/media/out.mp4` } } } });
      h.fake.script({ method: 'GET', path: '/media/out.mp4', reply: { headers: { 'Content-Type': 'video/mp4' }, bodyBase64: Buffer.from('fake-mp4').toString('base64') } });
      // the bar's run button, after the video function's own "生成"
      await bar.getByRole('button', { name: '生成', exact: true }).last().click();
      await waitFor(
        async () => {
          await page.clock.runFor(5000);
          return ['success', 'error'].includes(saved(h, 'canvas-seedance', 'v').metadata.status);
        },
        { what: 'the video landed' },
      );
      const node = saved(h, 'canvas-seedance', 'v');
      assert.equal(node.metadata.status, 'success', String(node.metadata.errorDetails));
      assert.match(node.metadata.storageKey, /^file:/);
      const sent = bodyOf(h, task);
      assert.deepEqual(
        [sent.model, sent.resolution, sent.ratio, sent.duration, sent.generate_audio, sent.watermark],
        ['seedance-pro', '1080p', '9:16', 5, false, true],
      );
      assert.ok(JSON.stringify(sent.content).includes('海浪'));
      assert.equal(h.fake.requests().filter((r) => r.method === 'GET' && r.path === `${task}/cgt-1`).length, 2, 'polled until done');
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas node settings: a model with a call script asks first; declined it fails, allowed it runs once asked',
    async run(h) {
      const record = canvasRecord('canvas-script', '脚本画布', [
        canvasNode('cfg', 'config', -500, -150, 340, 240, '生成配置', { generationMode: 'image', count: '1', composerContent: '一只猫' }),
      ]);
      const channel = { id: 'own', name: '自定义渠道', apiFormat: 'openai', models: [{ name: 'script-image', capability: 'image', script: SCRIPT_PICTURE }] };
      const { page } = await openSeeded(h, record, { beforeLoad: withChannels(h, [channel], { imageModel: 'own::script-image' }) });
      const box = await nodeBox(page, 'cfg').boundingBox();
      await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
      const panel = page.locator('[data-testid="config-node-panel"]');
      const question = page.getByRole('alertdialog').or(page.getByRole('dialog')).filter({ hasText: '运行模型调用脚本？' });
      const outputs = () => {
        const doc = savedDoc(h, 'canvas-script');
        const ids = new Set(doc.connections.filter((c) => c.fromNodeId === 'cfg').map((c) => c.toNodeId));
        return doc.nodes.filter((n) => ids.has(n.id));
      };

      await panel.getByRole('button', { name: '开始生成' }).click();
      await question.getByText('自定义渠道').waitFor();
      assert.ok((await question.innerText()).includes('SHA-256'));
      await question.getByRole('button', { name: '取消' }).click();
      await waitFor(() => outputs()[0]?.metadata.status === 'error', { what: 'declined' });
      assert.equal(outputs()[0].metadata.errorDetails, '模型调用脚本未获批准');

      await panel.getByRole('button', { name: '开始生成' }).click();
      await question.getByRole('button', { name: '允许运行' }).click();
      await waitFor(() => outputs()[0]?.metadata.status === 'success', { what: 'the scripted picture' });
      assert.match(outputs()[0].metadata.storageKey, /^file:/);

      await panel.getByRole('button', { name: '开始生成' }).click();
      await waitFor(() => outputs().length === 2 && outputs().every((n) => n.metadata.status === 'success'), { what: 'the third run, into a new output' });
      assert.equal(await question.count(), 0, 'an approved script is not asked about again');
      assert.equal(h.fake.requests().filter((r) => r.path.startsWith('/v1/images')).length, 0, 'the script answered, not the channel');
      assert.equal(await page.locator('iframe').count(), 0, 'the runner frame is gone');
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas node settings: the execution bar sets the voice, a typed speed and the reasoning effort that the requests carry',
    async run(h) {
      noPlatformModels(h);
      const record = canvasRecord('canvas-bar', '执行栏画布', [canvasNode('a', 'audio', -500, -200, 340, 120, '音频'), canvasNode('t', 'text', -500, 100, 340, 240, '文本', { content: '' })]);
      const { page } = await openSeeded(h, record, { beforeLoad: PANEL_CLOSED, configured: true });
      const audio = await openBar(page, 'a');
      await audio.getByRole('combobox', { name: '音色' }).selectOption('nova');
      const speed = audio.getByTestId('audio-speed-input');
      await speed.fill('1.33');
      await speed.press('Enter');
      await waitFor(() => saved(h, 'canvas-bar', 'a').metadata.generation?.paramsOverride?.audioSpeed === '1.35', { what: 'the speed on a 0.05 step' });
      await audio.getByText('已覆盖 2 项画布默认').waitFor();
      await typePrompt(page, audio, '你好');
      h.fake.script({ method: 'POST', path: '/v1/audio/speech', reply: { headers: { 'Content-Type': 'audio/mpeg' }, bodyBase64: Buffer.from('ID3fake-mp3').toString('base64') } });
      await audio.getByRole('button', { name: '生成', exact: true }).click();
      await waitFor(() => saved(h, 'canvas-bar', 'a').metadata.status === 'success', { what: 'the speech' });
      const speech = bodyOf(h, '/v1/audio/speech');
      assert.deepEqual([speech.input, speech.voice, speech.speed], ['你好', 'nova', 1.35]);

      await page.keyboard.press('Escape');
      const text = await openBar(page, 't');
      await text.locator('[data-testid="reasoning-effort"]').getByRole('button', { name: '高', exact: true }).click();
      await typePrompt(page, text, '写一句诗');
      h.fake.script({ method: 'POST', path: '/v1/responses', reply: { headers: { 'Content-Type': 'text/event-stream' }, body: `data: ${JSON.stringify({ type: 'response.output_text.delta', delta: '春眠' })}\n\ndata: [DONE]\n\n` } });
      await text.getByRole('button', { name: '生成', exact: true }).click();
      await waitFor(() => saved(h, 'canvas-bar', 't').metadata.status === 'success', { what: 'the text' });
      assert.deepEqual(bodyOf(h, '/v1/responses').reasoning, { effort: 'high' });
      assert.equal(saved(h, 'canvas-bar', 't').metadata.reasoningEffort, 'high');
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas node settings: tool-bar "生成" on a lone image runs it with its prompt and marks it as generating itself',
    async run(h) {
      noPlatformModels(h);
      const record = canvasRecord('canvas-self-mark', '自生成标记画布', [canvasNode('img', 'image', -500, -150, 340, 240, '图', { prompt: '一只猫' })]);
      const { page } = await openSeeded(h, record, { beforeLoad: PANEL_CLOSED, configured: true });
      h.fake.script({ method: 'POST', path: '/v1/images/generations', reply: { json: { data: [{ b64_json: TINY_PNG.split(',')[1] }] } } });
      await openBar(page, 'img');
      await page.getByTestId('node-toolbar').getByRole('button', { name: '生成', exact: true }).click();
      await waitFor(() => saved(h, 'canvas-self-mark', 'img').metadata.generation !== undefined, { what: 'the mark' });
      const node = saved(h, 'canvas-self-mark', 'img');
      assert.equal(node.metadata.status, 'success');
      assert.deepEqual(node.metadata.generation, { prompt: '', paramsOverride: {} });
      assert.equal(bodyOf(h, '/v1/images/generations').prompt, '一只猫');
      await visible(page, '[data-node-id="img"] img');
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas node settings: model limits rule the panels: no sound without audio, no 4k size or high quality past max_px',
    async run(h) {
      const record = canvasRecord('canvas-limits', '限制画布', [
        canvasNode('v', 'video', -500, -400, 420, 236, '视频', { generation: { prompt: '', paramsOverride: { generateAudio: 'true' } } }),
        canvasNode('i', 'image', -500, -100, 340, 240, '图', { generation: { prompt: '', paramsOverride: { size: '3840x2160' } } }),
      ]);
      const channels = [
        { id: 'ark', name: '方舟', apiFormat: 'ark', models: [{ name: 'hailuo-2.3', capability: 'video' }] },
        { id: 'own', name: '图像渠道', apiFormat: 'openai', models: [{ name: 'qwen-image', capability: 'image' }] },
      ];
      const { page } = await openSeeded(h, record, { beforeLoad: withChannels(h, channels, { videoModel: 'ark::hailuo-2.3', imageModel: 'own::qwen-image' }) });
      const video = await openBar(page, 'v');
      const sound = video.locator('[data-testid="seedance-settings"]').getByRole('switch', { name: '生成声音' });
      assert.deepEqual([await sound.isChecked(), await sound.isDisabled()], [false, true]);

      await page.keyboard.press('Escape');
      const image = await openBar(page, 'i');
      await waitFor(() => saved(h, 'canvas-limits', 'i').metadata.generation.paramsOverride.size === 'auto', { what: 'the 4k size reset to auto' });
      const presets = await image.locator('[data-testid="image-presets"]').innerText();
      assert.ok(presets.includes('16:9(2k)') && !presets.includes('4k'), presets);
      assert.equal(await image.getByRole('button', { name: '高', exact: true }).count(), 0, 'high quality is past max_px');
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas node settings: four references to a model that takes two keep the first two and say so',
    async run(h) {
      Object.assign(modelsData(h.fake.state), { chat: [], gen: { image: [{ id: 'wanx-v2', label: '万相 2', limits: { max_ref: 2 } }], video: [], audio: [] } });
      const pictures = ['p1', 'p2', 'p3', 'p4'].map((id, i) => canvasNode(id, 'image', -900, -400 + i * 260, 340, 240, id, { content: TINY_PNG, status: 'success' }));
      const record = canvasRecord(
        'canvas-refs',
        '参考图画布',
        [...pictures, canvasNode('cfg', 'config', -400, -150, 340, 240, '生成配置', { generationMode: 'image', count: '1', composerContent: '合成一张' })],
        pictures.map((p) => ({ id: `${p.id}-cfg`, fromNodeId: p.id, toNodeId: 'cfg' })),
      );
      const { page } = await openSeeded(h, record, { beforeLoad: PANEL_CLOSED });
      const box = await nodeBox(page, 'cfg').boundingBox();
      await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
      const panel = page.locator('[data-testid="config-node-panel"]');
      await panel.getByText('万相 2').first().waitFor();
      await panel.getByRole('button', { name: '开始生成' }).click();
      await visible(page, 'text=参考图共 4 张超过当前模型上限 2 张,已保留前 2 张,丢弃 2 张');
      assert.deepEqual(await h.endTest(), []);
    },
  },
];
