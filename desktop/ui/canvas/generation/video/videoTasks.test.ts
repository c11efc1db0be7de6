// @vitest-environment node
import { createServer, type IncomingMessage, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { defaultConfig } from '../../ai/defaults';
import type { AiConfig, ApiFormat } from '../../ai/types';
import { platformVideoUrl, PLATFORM_VIDEO_POLL_MS, type PlatformVideoOps } from './platformVideo';
import { paddedSize } from './padding';
import { createVideoTask, queryVideoTask } from './videoTasks';

interface Seen {
  method: string;
  url: string;
  headers: IncomingMessage['headers'];
  body: string;
}
let server: Server;
let base = '';
const seen: Seen[] = [];
let reply: (request: Seen) => { status: number; type?: string; body: string | Buffer } = () => ({ status: 200, body: '{}' });

beforeAll(async () => {
  server = createServer((req, res) => {
    const chunks: Buffer[] = [];
    req.on('data', (chunk: Buffer) => chunks.push(chunk));
    req.on('end', () => {
      const request = { method: req.method ?? '', url: req.url ?? '', headers: req.headers, body: Buffer.concat(chunks).toString('utf8') };
      seen.push(request);
      const answer = reply(request);
      res.writeHead(answer.status, { 'Content-Type': answer.type ?? 'application/json' });
      res.end(answer.body);
    });
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  base = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
});
afterAll(() => new Promise<void>((resolve) => server.close(() => resolve())));
beforeEach(() => {
  seen.length = 0;
});

const configWith = (apiFormat: ApiFormat, patch: Partial<AiConfig> = {}): AiConfig => ({
  ...defaultConfig(),
  channels: [{ id: 'v', name: '视频渠道', baseUrl: base, apiKey: 'sk-video-1', apiFormat, models: [{ name: 'vid', capability: 'video' }] }],
  ...patch,
});
const PNG = 'data:image/png;base64,iVBORw0KGgo=';

describe('OpenAI-format video tasks over a real listener', () => {
  it('creates with the multipart fields and up to 7 references', async () => {
    reply = () => ({ status: 200, body: JSON.stringify({ code: 0, data: { id: 'task-1' } }) });
    const task = await createVideoTask(configWith('openai', { videoScene: 'i2v', size: '9:16' }), 'v::vid', '海浪', { images: Array(9).fill(PNG) });
    expect(task).toEqual({ id: 'task-1', provider: 'openai', model: 'v::vid' });
    expect(seen[0].url).toBe('/v1/videos');
    expect(seen[0].headers.authorization).toBe('Bearer sk-video-1');
    const field = (name: string) => new RegExp(`name="${name.replace(/[[\]]/g, '\\$&')}"\\r\\n\\r\\n([^\\r]*)`).exec(seen[0].body)?.[1];
    expect(['model', 'prompt', 'seconds', 'size', 'resolution_name', 'preset', 'mode'].map(field)).toEqual(['vid', '海浪', '6', '720x1280', '720p', 'normal', 'i2v']);
    expect(seen[0].body.match(/name="input_reference\[\]"; filename="reference.png"/g)).toHaveLength(7);
  });

  it.each([
    ['no id', 200, '{"status":"queued"}', '视频接口没有返回任务 ID'],
    ['a refused key', 401, '', '鉴权失败，请检查 API Key、套餐权限或模型权限'],
    ['a bare 500', 500, '', '视频任务创建失败（500）'],
    ['an envelope with a code', 200, '{"code":3,"msg":"额度不足"}', '额度不足'],
  ])('creation with %s fails with its text', async (_, status, body, text) => {
    reply = () => ({ status, body });
    await expect(createVideoTask(configWith('openai'), 'v::vid', 'p')).rejects.toThrow(text);
  });

  it.each([
    ['a URL completes with the fetched bytes', (url: string) => (url.endsWith('/file.mp4') ? { status: 200, type: 'video/mp4', body: 'MP4' } : { status: 200, body: JSON.stringify({ status: 'completed', video_url: `${base}/file.mp4` }) }), 'MP4'],
    ['completed without a URL reads /content', (url: string) => (url.endsWith('/content') ? { status: 200, type: 'video/mp4', body: 'BYTES' } : { status: 200, body: '{"status":"completed"}' }), 'BYTES'],
  ])('a poll: %s', async (_, answer, bytes) => {
    reply = (request) => answer(request.url);
    const state = await queryVideoTask(configWith('openai'), { id: 't/1', provider: 'openai', model: 'v::vid' });
    expect(state.state).toBe('completed');
    const result = state.state === 'completed' ? state.result : null;
    expect(result && 'blob' in result && (await result.blob.text())).toBe(bytes);
  });

  it('a download that fails keeps the address; failed and pending states', async () => {
    reply = (request) => (request.url.endsWith('.mp4') ? { status: 404, type: 'text/plain', body: 'gone' } : { status: 200, body: JSON.stringify({ url: `${base}/x.mp4` }) });
    expect(await queryVideoTask(configWith('openai'), { id: 't', provider: 'openai', model: 'v::vid' })).toEqual({ state: 'completed', result: { url: `${base}/x.mp4`, mimeType: 'video/mp4' } });
    reply = () => ({ status: 200, body: '{"status":"failed","error":{"message":"审核未通过"}}' });
    expect(await queryVideoTask(configWith('openai'), { id: 't', provider: 'openai', model: 'v::vid' })).toEqual({ state: 'failed', error: '审核未通过' });
    reply = () => ({ status: 200, body: '{"status":"in_progress"}' });
    expect(await queryVideoTask(configWith('openai'), { id: 't', provider: 'openai', model: 'v::vid' })).toEqual({ state: 'pending' });
  });
});

describe('Seedance tasks over a real listener', () => {
  it('creates a task with its JSON content', async () => {
    reply = () => ({ status: 200, body: '{"id":"cgt-1"}' });
    const task = await createVideoTask(configWith('ark', { size: '16:9' }), 'v::vid', '一只猫', { images: [PNG] });
    expect(task.provider).toBe('seedance');
    expect(seen[0].url).toBe('/v1/contents/generations/tasks');
    const body = JSON.parse(seen[0].body);
    expect(body.content[1]).toEqual({ type: 'image_url', image_url: { url: PNG }, role: 'reference_image' });
    expect([body.ratio, body.resolution, body.duration, body.generate_audio, body.watermark]).toEqual(['adaptive', '720p', 6, true, false]);
  });

  it.each([
    ['succeeded', '{"status":"succeeded"}', { state: 'failed', error: 'Seedance 任务成功但没有返回视频 URL' }],
    ['expired', '{"status":"expired"}', { state: 'failed', error: 'Seedance 视频生成超时' }],
    ['failed with a message', '{"status":"failed","error":{"message":"违规"}}', { state: 'failed', error: '违规' }],
    ['running', '{"status":"running"}', { state: 'pending' }],
  ])('a poll that is %s', async (_, body, expected) => {
    reply = () => ({ status: 200, body });
    expect(await queryVideoTask(configWith('ark'), { id: 'a b', provider: 'seedance', model: 'v::vid' })).toEqual(expected);
    expect(seen[0].url).toBe('/v1/contents/generations/tasks/a%20b');
  });

  it('a failed creation names Seedance with the status in full-width parentheses', async () => {
    reply = () => ({ status: 500, body: '' });
    await expect(createVideoTask(configWith('ark'), 'v::vid', 'p')).rejects.toThrow('Seedance 任务创建失败（500）');
  });
});

describe('video task rules without a provider', () => {
  it.each([
    ['a Gemini channel', () => configWith('gemini'), {}, 'Gemini 调用格式暂不支持视频生成，请使用 OpenAI 格式渠道'],
    ['reference clips on an OpenAI channel', () => configWith('openai'), { videos: [{ url: 'https://x/v.mp4' }] }, '当前视频接口不支持参考视频或参考音频'],
    ['a channel without a key', () => ({ ...configWith('openai'), channels: [{ ...configWith('openai').channels[0], apiKey: '' }] }), {}, '请先配置 API Key'],
  ])('%s fails before any request', async (_, config, refs, text) => {
    await expect(createVideoTask(config(), 'v::vid', 'p', refs)).rejects.toThrow(text);
    expect(seen).toHaveLength(0);
  });

  it('a script or platform task from before a reload has expired', async () => {
    expect(await queryVideoTask(configWith('openai'), { id: 'old', provider: 'plugin', model: 'v::vid' })).toEqual({ state: 'failed', error: '视频任务已失效，请重新生成' });
  });

  it.each([
    [100, 300, { width: 126, height: 300 }],
    [1000, 300, { width: 1000, height: 409 }],
    [400, 300, null],
  ])('padding %ix%i', (width, height, expected) => {
    expect(paddedSize(width, height)).toEqual(expected);
  });
});

describe('platform video path', () => {
  afterEach(() => vi.useRealTimers());
  const platform = (patch: Partial<AiConfig> = {}) => ({ ...defaultConfig(), ...patch, model: 'kling', baseUrl: 'quillmar://platform', apiKey: '' });

  it('polls past failed list reads and answers the result address', async () => {
    vi.useFakeTimers();
    const created: Array<Record<string, unknown>> = [];
    let looks = 0;
    const ops: PlatformVideoOps = {
      create: async (record) => (created.push(record), { id: 42 }),
      list: async () => {
        looks += 1;
        if (looks < 60) throw new Error('offline');
        return [{ id: '42', status: 'success', result: { video_url: 'file:f9' } }];
      },
    };
    const done = platformVideoUrl(defaultConfig(), platform({ size: '1280x720', videoScene: 'auto' }), 'quillmar-platform::kling', '星空', [], undefined, ops);
    await vi.advanceTimersByTimeAsync(PLATFORM_VIDEO_POLL_MS * 60);
    expect(await done).toMatch(/\/api\/files\/f9\/raw/);
    expect(created[0]).toEqual({ type: 'video', model: 'kling', prompt: '星空', params: { seconds: 6, resolution: '720p', size: '1280x720', aspect_ratio: '16:9' } });
  });

  it('a failed record fails with its text; no id fails at once', async () => {
    vi.useFakeTimers();
    const failing: PlatformVideoOps = { create: async () => ({ id: 1 }), list: async () => ({ items: [{ id: 1, status: 'failed', error_msg: '余额不足' }] }) };
    const done = platformVideoUrl(defaultConfig(), platform(), 'kling', 'p', [], undefined, failing);
    const settled = expect(done).rejects.toThrow('余额不足');
    await vi.advanceTimersByTimeAsync(PLATFORM_VIDEO_POLL_MS);
    await settled;
    const noId: PlatformVideoOps = { create: async () => ({}), list: async () => [] };
    await expect(platformVideoUrl(defaultConfig(), platform(), 'kling', 'p', [], undefined, noId)).rejects.toThrow('平台未返回视频任务 id');
  });
});
