// @vitest-environment node
import { createServer, type IncomingMessage, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { defaultConfig } from '../ai/defaults';
import type { RequestConfig } from '../ai/models';
import { editProviderImages, generateProviderImages } from './imageGeneration';

interface Seen {
  method: string;
  url: string;
  headers: IncomingMessage['headers'];
  body: string;
}

let server: Server;
let base = '';
const seen: Seen[] = [];
let reply: (request: Seen) => { status: number; type?: string; body: string } = () => ({ status: 200, body: '{}' });

beforeAll(async () => {
  server = createServer((req, res) => {
    const chunks: Buffer[] = [];
    req.on('data', (chunk: Buffer) => chunks.push(chunk));
    req.on('end', () => {
      const request = { method: req.method ?? '', url: req.url ?? '', headers: req.headers, body: Buffer.concat(chunks).toString('latin1') };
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

const config = (patch: Partial<RequestConfig> = {}): RequestConfig => ({
  ...defaultConfig(),
  model: 'img',
  baseUrl: base,
  apiKey: 'sk-key-1',
  apiFormat: 'openai',
  ...patch,
});
const PNG = 'data:image/png;base64,iVBORw0KGgo=';

describe('provider image calls over a real listener', () => {
  it('generates on an OpenAI-format channel with the key only in Authorization', async () => {
    reply = () => ({ status: 200, body: JSON.stringify({ data: [{ b64_json: 'QUJD' }] }) });
    const images = await generateProviderImages(defaultConfig(), config({ systemPrompt: '导演' }), '猫', 'c::img');
    expect(images.map((image) => image.dataUrl)).toEqual(['data:image/png;base64,QUJD']);
    expect(seen).toHaveLength(1);
    expect(seen[0].url).toBe('/v1/images/generations');
    expect(seen[0].headers.authorization).toBe('Bearer sk-key-1');
    expect(seen[0].headers.cookie).toBeUndefined();
    expect(JSON.parse(Buffer.from(seen[0].body, 'latin1').toString('utf8')).prompt).toBe('导演\n\n猫');
  });

  it.each([
    [401, '', 'application/json', '鉴权失败，请检查 API Key、套餐权限或模型权限'],
    [402, '', 'application/json', '余额不足，请前往充值中心'],
    [500, '{"error":{"message":"echo Bearer sk-key-1"}}', 'application/json', 'echo Bearer ***'],
    [502, '<html><body>bad gateway</body></html>', 'text/html', '服务返回了 HTML 错误页面（<html><body>bad gateway</body></html>...）'],
    [200, '{"code":1,"msg":"额度不足"}', 'application/json', '额度不足'],
    [200, '{"created":1}', 'application/json', '接口返回了未知格式的数据（字段：created），请检查模型或接口兼容性'],
  ])('a %d answer %j fails with %s', async (status, body, type, text) => {
    reply = () => ({ status, type, body });
    await expect(generateProviderImages(defaultConfig(), config(), 'p', 'c::img')).rejects.toThrow(text);
  });

  it('sends Gemini requests in parallel, one per image, with the key header', async () => {
    reply = () => ({ status: 200, body: JSON.stringify({ candidates: [{ content: { parts: [{ inlineData: { mimeType: 'image/webp', data: 'UklG' } }] } }] }) });
    const images = await generateProviderImages(defaultConfig(), config({ apiFormat: 'gemini', count: '3' }), 'p', 'c::img');
    expect(images.map((image) => image.dataUrl)).toEqual(Array(3).fill('data:image/webp;base64,UklG'));
    expect(seen.map((request) => [request.url, request.headers['x-goog-api-key'], request.headers.authorization])).toEqual(
      Array(3).fill(['/v1beta/models/img:generateContent', 'sk-key-1', undefined]),
    );
  });

  it.each([
    [{ promptFeedback: { blockReason: 'SAFETY' } }, 'Gemini 拒绝了本次请求：SAFETY'],
    [{ candidates: [] }, 'Gemini 接口没有返回图片'],
    [{ error: { message: 'quota' } }, 'quota'],
  ])('a Gemini answer %j fails with %s', async (answer, text) => {
    reply = () => ({ status: 200, body: JSON.stringify(answer) });
    await expect(generateProviderImages(defaultConfig(), config({ apiFormat: 'gemini' }), 'p', 'c::img')).rejects.toThrow(text);
  });

  it.each([
    ['gemini', 'Gemini 调用格式暂不支持蒙版编辑'],
    ['ark', '蒙版编辑暂不支持该模型，请使用其他渠道'],
  ] as const)('a %s edit with a mask fails before sending', async (apiFormat, text) => {
    await expect(editProviderImages(defaultConfig(), config({ apiFormat }), 'p', 'c::img', [{ dataUrl: PNG }], { dataUrl: PNG })).rejects.toThrow(text);
    expect(seen).toHaveLength(0);
  });

  it('an OpenAI edit posts a multipart form with the numbered prompt, images and mask', async () => {
    reply = () => ({ status: 200, body: JSON.stringify({ data: [{ url: 'http://127.0.0.1:1/r.png' }] }) });
    await editProviderImages(defaultConfig(), config(), '换背景', 'c::img', [{ dataUrl: PNG, name: 'a.png' }, { dataUrl: PNG }], { dataUrl: PNG });
    expect(seen[0].url).toBe('/v1/images/edits');
    expect(seen[0].headers['content-type']).toMatch(/^multipart\/form-data; boundary=/);
    const body = Buffer.from(seen[0].body, 'latin1').toString('utf8');
    expect(body.match(/name="image"; filename="[^"]+"/g)).toEqual(['name="image"; filename="a.png"', 'name="image"; filename="reference.png"']);
    expect(body).toContain('name="mask"');
    expect(body).toContain('参考图片编号：图片1、图片2。');
  });

  it('a size the rules refuse fails before sending', async () => {
    await expect(generateProviderImages(defaultConfig(), config({ size: '1000x1000' }), 'p', 'c::img')).rejects.toThrow('图像尺寸的宽高必须是 16 的倍数，请调整尺寸');
    expect(seen).toHaveLength(0);
  });
});
