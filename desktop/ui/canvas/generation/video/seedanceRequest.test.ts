// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { defaultConfig } from '../../ai/defaults';
import type { RequestConfig } from '../../ai/models';
import { seedanceTaskRequest } from './seedanceRequest';

const config = (patch: Partial<RequestConfig> = {}): RequestConfig => ({
  ...defaultConfig(),
  model: 'seedance-2',
  baseUrl: 'http://127.0.0.1:9/api/v3',
  apiKey: 'sk-ark',
  apiFormat: 'ark',
  size: '16:9',
  videoSeconds: '30',
  ...patch,
});
const video = { type: 'video/mp4', bytes: 4, width: 1280, height: 720, durationMs: 5000 };

describe('Seedance task request', () => {
  it('labels references, sends local bytes as data URLs and remote ones unchanged', async () => {
    const request = await seedanceTaskRequest(
      config(),
      ' 跳舞 ',
      [{ blob: new Blob([new Uint8Array([1, 2, 3])], { type: 'image/png' }) }],
      [{ ...video, url: 'https://cdn.invalid/v.mp4' }],
      [{ url: 'asset://a1', durationMs: 3000 }],
    );
    expect(request.url).toBe('http://127.0.0.1:9/api/v3/contents/generations/tasks');
    const body = JSON.parse(await request.init.body.text());
    expect(body).toEqual({
      model: 'seedance-2',
      content: [
        { type: 'text', text: '参考资产编号：图片1、视频1、音频1。请按这些编号理解提示词中的图片、视频和音频引用。\n\n跳舞' },
        { type: 'image_url', image_url: { url: 'data:image/png;base64,AQID' }, role: 'reference_image' },
        { type: 'video_url', video_url: { url: 'https://cdn.invalid/v.mp4' }, role: 'reference_video' },
        { type: 'audio_url', audio_url: { url: 'asset://a1' }, role: 'reference_audio' },
      ],
      ratio: 'adaptive',
      resolution: '720p',
      duration: 15,
      generate_audio: true,
      watermark: false,
    });
  });

  it.each([
    [[], [{ ...video, durationMs: 20000, url: 'https://v' }], [], '视频1 时长需要在 2-15 秒之间'],
    [[], [], [{ url: 'https://a', durationMs: 3000 }], 'Seedance 参考音频不能单独使用，请同时添加参考图或参考视频'],
    [[], [{ ...video, url: 'blob:x' }], [], '参考视频必须是公网 URL、资产 ID，或本地已保存的视频'],
  ])('refuses %#: %s', async (images, videos, audio, text) => {
    await expect(seedanceTaskRequest(config(), 'p', images, videos, audio)).rejects.toThrow(text);
  });

  it('needs a prompt or a reference', async () => {
    await expect(seedanceTaskRequest(config(), '  ', [], [], [])).rejects.toThrow('请输入视频提示词，或连接参考图片/视频/音频');
  });

  it('keeps the configured ratio without reference images', async () => {
    const request = await seedanceTaskRequest(config(), 'p', [], [], []);
    expect(JSON.parse(await request.init.body.text()).ratio).toBe('16:9');
  });
});
