import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { connection } from '../../shell/session/connection';
import { DEVICE, stubBuildSettings } from '../../shell/api/testing/env';
import { installFakeFetch, json } from '../../shell/api/testing/fakeFetch';
import { defaultConfig, PLATFORM_BASE_URL } from '../ai/defaults';
import type { RequestConfig } from '../ai/models';
import { generateSpeech } from './speech';

let fake: ReturnType<typeof installFakeFetch>;
const PROVIDER = 'http://127.0.0.9:1';
const config = (patch: Partial<RequestConfig> = {}): RequestConfig => ({
  ...defaultConfig(),
  model: 'tts',
  baseUrl: PROVIDER,
  apiKey: 'sk-a',
  apiFormat: 'openai',
  audioFormat: 'ogg',
  audioSpeed: '9',
  ...patch,
});
const audio = (type: string) => new Response(new Uint8Array([1, 2]), { status: 200, headers: { 'Content-Type': type } });

beforeEach(() => {
  stubBuildSettings();
  localStorage.clear();
  localStorage.setItem('device.apiBase', DEVICE);
  localStorage.setItem('agent.token', 'dev-token');
  connection.load();
  fake = installFakeFetch();
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
});

describe('speech', () => {
  it('sends the value rules to the provider and re-types non-audio bytes', async () => {
    fake.on('POST', '/v1/audio/speech', audio('application/octet-stream'));
    const blob = await generateSpeech(config({ audioInstructions: '  温暖 ' }), '你好');
    expect(blob.type).toBe('audio/mpeg');
    expect(fake.calls[0].body).toEqual({ model: 'tts', input: '你好', voice: 'alloy', response_format: 'mp3', speed: 4, instructions: '温暖' });
    expect(fake.calls[0].headers.authorization).toBe('Bearer sk-a');
  });

  it('uses the device for the platform channel, with device headers', async () => {
    fake.on('POST', '/api/audio/speech', audio('audio/wav'));
    await generateSpeech(config({ baseUrl: PLATFORM_BASE_URL, apiKey: '' }), 'x');
    expect(fake.calls[0].url).toBe(`${DEVICE}/api/audio/speech`);
    expect(fake.calls[0].headers.authorization).toBe('Bearer dev-token');
  });

  it.each([
    [json({ error: '声音不可用' }, 400), '声音不可用'],
    [json({}, 503), 'HTTP 503'],
  ])('platform failure %#', async (reply, text) => {
    fake.on('POST', '/api/audio/speech', reply);
    await expect(generateSpeech(config({ baseUrl: PLATFORM_BASE_URL }), 'x')).rejects.toThrow(text);
  });

  it.each([
    [json({ code: 3, msg: '文本过长' }), '文本过长'],
    [json({ error: { message: 'bad voice' } }), 'bad voice'],
    [json({ error: { message: 'no' } }, 401), 'no'],
    [new Response('', { status: 429 }), '请求被限流或余额不足，请稍后重试'],
  ])('provider failure %#', async (reply, text) => {
    fake.on('POST', '/v1/audio/speech', reply);
    await expect(generateSpeech(config(), 'x')).rejects.toThrow(text);
  });

  it.each([
    [{ model: '' }, '请先配置音频模型'],
    [{ apiKey: '' }, '请先配置 API Key'],
    [{ apiFormat: 'gemini' as const }, 'Gemini 调用格式暂不支持音频生成，请使用 OpenAI 格式渠道'],
  ])('refuses %j before sending', async (patch, text) => {
    await expect(generateSpeech(config(patch), 'x')).rejects.toThrow(text);
    expect(fake.calls).toHaveLength(0);
  });
});
