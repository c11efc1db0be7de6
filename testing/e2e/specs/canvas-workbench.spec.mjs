// The image and video workbenches in Chromium, opened the way the canvas agent opens them: parallel
// pictures with a failing one and its retry, agent runs refused while one goes on, a video task
// recorded while it runs and finished after a reload, audio references by length, and records reopened.
import assert from 'node:assert/strict';
import { canvasNode, canvasRecord, TINY_PNG } from '@quillmar/fake-device/demo/canvas.js';
import { agentEvent } from '@quillmar/fake-device/services/apps.js';
import { modelsData } from '@quillmar/fake-device/services/models.js';
import { agentToolCall as call, askAgent, openCanvas, PANEL_CLOSED, scriptAgent, storedRecords, toolResult, visible } from '../canvasKit.mjs';
import { waitFor } from '../harness.mjs';

const picture = { json: { data: [{ b64_json: TINY_PNG.split(',')[1] }] } };

/** A reply held open until `release()`. */
function held(reply) {
  let release;
  const gate = new Promise((resolve) => (release = resolve));
  return { reply: { ...reply, gate }, release };
}

/** A canvas opened with the fake device as the only AI provider, its agent ready to be asked. */
async function openWithAgent(h) {
  Object.assign(modelsData(h.fake.state), { chat: [], gen: { image: [], video: [], audio: [] } });
  const record = canvasRecord('bench-canvas', '工作台画布', [canvasNode('t', 'text', 0, 0, 200, 120, '文', { content: 'x' })]);
  return openCanvas(h, record, { beforeLoad: PANEL_CLOSED, configured: true });
}

/** One agent turn that calls `tool` with `args`; answers once the page posted its result. */
async function agentCall(h, page, tool, args, id) {
  scriptAgent(h, [agentEvent('session', { session_id: `s-${id}` }), call(tool, args, id)]);
  await askAgent(page, `调用 ${tool}`);
  return waitFor(() => toolResult(h, id), { what: `the result of ${id}` });
}

const closeAgent = (page) => page.getByTestId('agent-panel').getByRole('button', { name: '关闭' }).click();

/** A silent mono WAV of `seconds`. */
function wav(name, seconds) {
  const rate = 8000;
  const data = Math.round(rate * seconds) * 2;
  const buffer = Buffer.alloc(44 + data);
  buffer.write('RIFF', 0);
  buffer.writeUInt32LE(36 + data, 4);
  buffer.write('WAVEfmt ', 8);
  buffer.writeUInt32LE(16, 16);
  buffer.writeUInt16LE(1, 20);
  buffer.writeUInt16LE(1, 22);
  buffer.writeUInt32LE(rate, 24);
  buffer.writeUInt32LE(rate * 2, 28);
  buffer.writeUInt16LE(2, 32);
  buffer.writeUInt16LE(16, 34);
  buffer.write('data', 36);
  buffer.writeUInt32LE(data, 40);
  return { name, mimeType: 'audio/wav', buffer };
}

const taskOf = (status, id) => status.tasks.find((task) => task.id === id);

export const tests = [
  {
    name: 'image workbench: an agent run of four pictures with one failing makes one record (成功 3, 失败 1); a second agent run meanwhile is refused; 重试 brings 重试成功',
    async run(h) {
      const { page } = await openWithAgent(h);
      const slow = held(picture);
      h.fake.script({ method: 'POST', path: '/v1/images/generations', reply: slow.reply, times: 3 });
      h.fake.script({ method: 'POST', path: '/v1/images/generations', reply: { status: 500, json: { error: { message: '上游繁忙' } } } });

      const first = await agentCall(h, page, 'workbench_image_generate', { prompt: '城市夜景', count: 4 }, 'i1');
      assert.deepEqual([first.navigated, first.run, first.applied], ['/image', true, { count: '4' }]);
      await visible(page, '[data-testid="image-workbench"]');
      await waitFor(async () => (await page.locator('[data-testid="image-slot"]').count()) === 4, { what: 'four slots' });
      const second = await agentCall(h, page, 'workbench_image_generate', { prompt: '另一张' }, 'i2');

      slow.release();
      await waitFor(() => storedRecords(h, 'image_generation_logs').length === 1, { what: 'the record on the device' });
      const [record] = storedRecords(h, 'image_generation_logs');
      assert.deepEqual([record.prompt, record.successCount, record.failCount, record.imageCount, record.status], ['城市夜景', 3, 1, 4, '成功']);
      assert.ok(record.images.every((image) => image.dataUrl === '' && image.storageKey.startsWith('file:')), 'pictures kept as device files only');

      const status = await agentCall(h, page, 'generation_get_status', { scope: 'image' }, 'i3');
      assert.deepEqual(taskOf(status, first.taskId), { ...taskOf(status, first.taskId), status: 'succeeded', successCount: 3, failCount: 1 });
      assert.deepEqual([taskOf(status, second.taskId).status, taskOf(status, second.taskId).error], ['failed', '生图工作台已有任务正在运行']);

      await closeAgent(page);
      const item = page.getByTestId('image-records-item');
      await item.getByText('成功 3').waitFor();
      await item.getByText('失败 1').waitFor();
      h.fake.script({ method: 'POST', path: '/v1/images/generations', reply: picture });
      await page.locator('[data-testid="image-slot"][data-state="failed"]').getByRole('button', { name: '重试' }).click();
      await page.getByText('重试成功').waitFor();
      await waitFor(() => storedRecords(h, 'image_generation_logs').length === 2, { what: 'the retry record' });
      assert.equal(await page.locator('[data-testid="image-slot"][data-state="done"]').count(), 4);
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'video workbench: a task through the OpenAI-format fake is recorded 生成中, and after a reload mid-task it resumes and ends 成功',
    async run(h) {
      const { page } = await openWithAgent(h);
      h.fake.script({ method: 'POST', path: '/v1/videos', reply: { json: { id: 'vid-1', status: 'queued' } } });
      h.fake.script({ method: 'GET', path: '/v1/videos/vid-1', reply: { json: { id: 'vid-1', status: 'in_progress' } }, times: 100 });
      const started = await agentCall(h, page, 'workbench_video_generate', { prompt: '海浪拍岸', seconds: 5 }, 'v1');
      assert.deepEqual([started.navigated, started.applied], ['/video', { videoSeconds: '5' }]);
      await closeAgent(page);
      await visible(page, '[data-testid="video-result"][data-state="生成中"]');
      await waitFor(() => storedRecords(h, 'video_generation_logs')[0]?.status === '生成中', { what: 'the pending record' });
      const [pending] = storedRecords(h, 'video_generation_logs');
      assert.deepEqual([pending.prompt, pending.task.id, pending.seconds], ['海浪拍岸', 'vid-1', '5']);

      await page.reload();
      h.fake.state.scripts = h.fake.state.scripts.filter((script) => script.path !== '/v1/videos/vid-1');
      h.fake.script({ method: 'GET', path: '/v1/videos/vid-1', reply: { json: { id: 'vid-1', status: 'completed' } } });
      h.fake.script({ method: 'GET', path: '/v1/videos/vid-1/content', reply: { headers: { 'Content-Type': 'video/mp4' }, bodyBase64: Buffer.from('fake-mp4').toString('base64') } });
      await visible(page, '[data-testid="main-layout"]');
      await page.locator('[data-nav="image"]').click();
      await page.locator('[data-testid="canvas-links"] button', { hasText: '工作台画布' }).click();
      await visible(page, '[data-testid="canvas-board"] [data-node-id]');
      await agentCall(h, page, 'workbench_video_generate', { prompt: '只是打开', run: false }, 'v2');
      await closeAgent(page);

      await waitFor(() => storedRecords(h, 'video_generation_logs')[0]?.status === '成功', { what: 'the resumed record finished' });
      const [finished] = storedRecords(h, 'video_generation_logs');
      assert.match(finished.video.storageKey, /^file:/);
      assert.equal(finished.video.url, '');
      const item = page.getByTestId('video-records-item');
      await item.getByText('成功').waitFor();
      await item.click();
      await visible(page, '[data-testid="video-result"][data-state="成功"] video');
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'video workbench: four 5 s audio references keep three with the length message, a 1.5 s clip is dropped, and reopening a record writes its settings back',
    async run(h) {
      const { page } = await openWithAgent(h);
      const apps = h.fake.state.appsArea;
      const seeded = { id: 'old', createdAt: 1, prompt: '旧的镜头', status: '失败', error: '上游繁忙', config: { videoModel: '', size: '16:9', vquality: '1080', videoSeconds: '12', videoGenerateAudio: 'false', videoWatermark: 'false' } };
      ((apps.kv ??= {})['infinite-canvas'] ??= {})['video_generation_logs::old'] = JSON.stringify(seeded);
      await agentCall(h, page, 'workbench_video_generate', { prompt: '空镜', run: false }, 'a1');
      await closeAgent(page);
      await visible(page, '[data-testid="video-workbench"]');

      const audioInput = page.getByTestId('video-reference-audio-input');
      await audioInput.setInputFiles([1, 2, 3, 4].map((i) => wav(`${i}.wav`, 5)));
      await page.getByText('已忽略不符合时长要求的参考音频：单个 2-15 秒，总时长不超过 15 秒').waitFor();
      const tiles = page.getByTestId('video-reference-audio-tile');
      await waitFor(async () => (await tiles.allInnerTexts()).map((t) => t.split('\n')[1]).join() === '音频1,音频2,音频3', { what: 'three audio references' });

      await page.getByTestId('video-records').getByRole('button', { name: '新建' }).click();
      await page.getByText('暂无参考音频，可拖入文件，最多 3 个，mp3/wav，单个 15MB 内').waitFor();
      await audioInput.setInputFiles([wav('short.wav', 1.5)]);
      await waitFor(async () => (await page.getByText('已忽略不符合时长要求的参考音频：单个 2-15 秒，总时长不超过 15 秒').count()) >= 1, { what: 'the length message again' });
      assert.equal(await tiles.count(), 0);

      // the notices above sit over the records: the item is chosen from the keyboard
      await page.getByTestId('video-records-item').getByRole('button').focus();
      await page.keyboard.press('Enter');
      await page.getByTestId('video-result').getByText('上游繁忙').waitFor();
      assert.equal(await page.getByTestId('video-prompt').inputValue(), '旧的镜头');
      const summary = await page.getByTestId('video-settings-summary').innerText();
      assert.match(summary, /1080p · 12s$/);
      await page.getByRole('button', { name: '调整' }).click();
      await visible(page, '[data-testid="video-workbench-settings"] [data-testid="video-model-picker"]');
      assert.deepEqual(await h.endTest(), []);
    },
  },
];
