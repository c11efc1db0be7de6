import { describe, expect, it } from 'vitest';
import { channelUrl, geminiMethodUrl } from './channelUrl';
import { ProviderHttpError, providerErrorText, scrubSecrets } from './errors';
import { geminiAspectRatio, geminiImageSize } from './geminiImageConfig';
import { readImageAnswer } from './imageAnswer';
import { SIZE_TEXTS, normalizeImageSize } from './imageSize';
import { imageBackground, imageCount, imageQuality, imageSeed } from './imageValues';

describe('channel addresses', () => {
  it.each([
    ['http://127.0.0.1:9', '/images/generations', 'http://127.0.0.1:9/v1/images/generations'],
    [' http://127.0.0.1:9/v1/ ', '/responses', 'http://127.0.0.1:9/v1/responses'],
    ['http://127.0.0.1:9/API/V3', '/videos', 'http://127.0.0.1:9/API/V3/videos'],
    ['http://127.0.0.1:9/api/plan/v3/extra?x=1#f', '/responses', 'http://127.0.0.1:9/api/plan/v3/responses'],
    ['http://127.0.0.1:9/api/plan/v3?x=1#f', '/responses', 'http://127.0.0.1:9/api/plan/v3/responses'],
    ['http://127.0.0.1:9/api/plan/v30', '/x', 'http://127.0.0.1:9/api/plan/v30/v1/x'],
    ['http://127.0.0.1:9/proxy', '/x', 'http://127.0.0.1:9/proxy/v1/x'],
  ])('%s + %s', (base, path, url) => expect(channelUrl(base, path)).toBe(url));

  it.each([
    ['http://127.0.0.1:9/', 'models/gemini-3 pro', 'http://127.0.0.1:9/v1beta/models/gemini-3%20pro:generateContent'],
    ['http://127.0.0.1:9/v1', 'g', 'http://127.0.0.1:9/v1/models/g:generateContent'],
    ['http://127.0.0.1:9/V1BETA/', 'g', 'http://127.0.0.1:9/V1BETA/models/g:generateContent'],
  ])('gemini %s %s', (base, model, url) => expect(geminiMethodUrl(base, model, 'generateContent')).toBe(url));
});

describe('image size', () => {
  it.each([
    ['16:9', 'high', '3840x2160'],
    ['16:9', 'medium', '2720x1536'],
    ['16:9', 'low', '1360x768'],
    ['16:9', undefined, '1824x1024'],
    ['9:16', undefined, '1024x1824'],
    ['1:1', 'hd', '2048x2048'],
    ['1024x1024', undefined, '1024x1024'],
    ['auto', 'high', undefined],
    ['', undefined, undefined],
  ] as const)('%s with quality %s → %s', (size, quality, expected) =>
    expect(normalizeImageSize(size, quality)).toBe(expected),
  );

  it.each([
    ['5:1', SIZE_TEXTS.ratio],
    ['1:2:3', SIZE_TEXTS.format],
    ['big', SIZE_TEXTS.format],
    ['0:1', SIZE_TEXTS.ratioPositive],
    ['1000x1000', SIZE_TEXTS.step],
    ['4096x1024', SIZE_TEXTS.edge],
    ['3840x1024', SIZE_TEXTS.ratio],
    ['512x512', SIZE_TEXTS.pixels],
    ['0x1024', SIZE_TEXTS.whole],
  ])('%s fails with %s', (size, text) => expect(() => normalizeImageSize(size)).toThrow(text));

  it.each([
    ['3840x2160', { max_px: 4194304 }, '2720x1536'],
    ['1024x1024', { min_px: 4194304 }, '2048x2048'],
    ['auto', { min_px: 1048576 }, '1024x1024'],
    ['auto', { max_px: 4194304 }, undefined],
  ])('%s within %j → %s', (size, limits, expected) => expect(normalizeImageSize(size, undefined, limits)).toBe(expected));
});

describe('count, quality, background, seed', () => {
  it.each([
    [0, 1],
    ['x', 1],
    [40, 15],
    [-3.7, 3],
    ['2', 2],
  ])('count %j → %d', (value, count) => expect(imageCount(value)).toBe(count));

  it.each([
    [' 4K ', 'high'],
    ['2k', 'medium'],
    ['HD', 'hd'],
    ['auto', undefined],
  ])('quality %j → %s', (value, quality) => expect(imageQuality(value)).toBe(quality));

  it.each([
    ['Transparent', 'transparent'],
    ['opaque', undefined],
  ])('background %j → %s', (value, sent) => expect(imageBackground(value)).toBe(sent));

  it.each([
    [42, true, 42],
    [42, false, undefined],
    ['', true, undefined],
    [2147483648, true, undefined],
    [1.5, true, undefined],
    ['0', true, 0],
  ])('seed %j locked %s → %s', (seed, locked, sent) => expect(imageSeed(seed, locked)).toBe(sent));
});

describe('gemini image settings', () => {
  it.each([
    ['1024x1024', '1:1'],
    ['16:9', '16:9'],
    ['1000:700', '3:2'],
    ['auto', undefined],
  ])('ratio of %s → %s', (size, ratio) => expect(geminiAspectRatio(size)).toBe(ratio));

  it('checks the 3:1 limit before snapping', () => expect(() => geminiAspectRatio('4:1')).toThrow(SIZE_TEXTS.ratio));

  it.each([
    ['gemini-3-image', 'high', '', '4K'],
    ['gemini-3-image', undefined, '768x768', '512'],
    ['gemini-3-image', undefined, '1536x1024', '1K'],
    ['model-3.1', undefined, '3072x1024', '2K'],
    ['x-3-pro', undefined, '3840x2160', '4K'],
    ['gemini-2.5', 'high', '', undefined],
  ] as const)('%s %s %s → %s', (model, quality, size, expected) =>
    expect(geminiImageSize(model, quality, size)).toBe(expected),
  );
});

describe('image answers', () => {
  it.each([
    [{ data: [{ b64_json: 'QQ==' }] }, ['data:image/png;base64,QQ==']],
    [{ images: [{ url: 'http://127.0.0.1:9/a.png' }, {}] }, ['http://127.0.0.1:9/a.png']],
    [{ code: 0, results: [{ b64_json: '', url: 'u' }] }, ['u']],
  ])('%j gives its images', (answer, urls) => expect(readImageAnswer(answer).map((image) => image.dataUrl)).toEqual(urls));

  it.each([
    [{ code: 1, msg: '额度不足' }, '额度不足'],
    [{ code: 2 }, '请求失败'],
    [{ created: 1 }, '接口返回了未知格式的数据（字段：created），请检查模型或接口兼容性'],
    [{ data: [] }, '接口返回了未知格式的数据（字段：data），请检查模型或接口兼容性'],
    [{ error: null }, '接口没有返回图片，请检查提示词是否触发安全审核或模型是否支持该操作'],
  ])('%j fails with %s', (answer, text) => expect(() => readImageAnswer(answer)).toThrow(text));
});

describe('providerErrorText', () => {
  const html = `<html><body>${'bad gateway '.repeat(10)}</body></html>`;
  it.each([
    [new DOMException('x', 'AbortError'), '请求已取消'],
    [new ProviderHttpError(401, ''), '鉴权失败，请检查 API Key、套餐权限或模型权限'],
    [new ProviderHttpError(403, ''), '鉴权失败，请检查 API Key、套餐权限或模型权限'],
    [new ProviderHttpError(402, ''), '余额不足，请前往充值中心'],
    [new ProviderHttpError(429, ''), '请求被限流或余额不足，请稍后重试'],
    [new ProviderHttpError(404, ''), '接口地址不存在（404），请检查 Base URL 和模型选择'],
    [new ProviderHttpError(502, ''), '网关错误（502），接口服务暂时不可用，请稍后重试'],
    [new ProviderHttpError(503, ''), '服务繁忙（503），请稍后重试'],
    [new ProviderHttpError(500, ''), '请求失败（HTTP 500），请检查 Base URL 和 API Key 是否正确'],
    [new ProviderHttpError(502, html), `服务返回了 HTML 错误页面（${html.slice(0, 80)}...）`],
    [new ProviderHttpError(400, '{"error":{"message":"bad size"}}'), 'bad size'],
    [new ProviderHttpError(400, '{"code":1,"msg":"m"}'), 'm'],
    [new ProviderHttpError(400, '{"detail":"d"}'), 'd'],
    [new ProviderHttpError(400, 'plain words'), 'plain words'],
    [new ProviderHttpError(401, '{"error":"invalid key Bearer sk-abc123"}'), 'invalid key Bearer ***'],
    [new ProviderHttpError(401, 'key sk-live_9 rejected'), 'key sk-*** rejected'],
    [new TypeError(''), '请求失败'],
    [new Error('{"message":"inner"}'), 'inner'],
  ])('%s → %s', (error, text) => expect(providerErrorText(error)).toBe(text));

  it('keeps the caller fallback for errors without text', () => expect(providerErrorText(new Error(''), '对话失败')).toBe('对话失败'));

  it('scrubs keys wherever they appear', () => expect(scrubSecrets('Authorization: Bearer abc.def')).toBe('Authorization: Bearer ***'));
});
