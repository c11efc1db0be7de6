import { describe, expect, it } from 'vitest';
import { ProviderHttpError, videoErrorText } from '../errors';
import { speechFormat, speechMime, speechSpeed, speechVoice } from '../speechValues';
import { unwrapAnswer, videoUrlOf } from './answers';
import { checkSeedanceReferences, seedanceDuration, seedancePrompt, seedanceRatio, seedanceResolution } from './seedance';
import { fitSeconds, platformAspectRatio, platformResolution, resolutionName, videoBoolean, videoSeconds, videoSize } from './values';

const MIB = 1024 * 1024;
const HAILUO = { durations: [6, 10], resolutions: ['768P', '1080P'], default_resolution: '768P', resolution_token: true };

describe('video values', () => {
  it.each([
    ['30', 20],
    ['x', 6],
    ['0', 6],
    ['-3', 1],
    ['8.9', 8],
  ])('seconds %j → %d', (value, seconds) => expect(videoSeconds(value)).toBe(seconds));

  it.each([
    ['auto', undefined],
    ['1024x576', '1024x576'],
    ['9:16', '720x1280'],
    ['3:4', '720x1280'],
    ['16:9', '1280x720'],
    ['', '1280x720'],
  ])('size %j → %s', (value, size) => expect(videoSize(value)).toBe(size));

  it.each([
    ['low', '480p'],
    ['auto', '720p'],
    ['1080P', '1080p'],
    ['1080', '1080p'],
    ['', '720p'],
  ])('resolution name %j → %s', (value, name) => expect(resolutionName(value)).toBe(name));

  it.each([
    ['5:4', '5:4'],
    ['1920x1080', '16:9'],
    ['1000x1000', '1:1'],
    ['2560x1080', '21:9'],
    ['auto', undefined],
  ])('platform ratio %j → %s', (value, ratio) => expect(platformAspectRatio(value)).toBe(ratio));

  it.each([
    ['true', false, true],
    ['false', true, false],
    ['yes', true, true],
  ])('boolean %j (default %s) → %s', (value, fallback, read) => expect(videoBoolean(value, fallback)).toBe(read));

  it.each([
    [8, HAILUO, 6],
    [10, HAILUO, 10],
    [30, {}, 20],
    [2, { min_seconds: 4, max_seconds: 15 }, 4],
  ])('seconds %d fitted to %j → %d', (seconds, limits, fitted) => expect(fitSeconds(seconds, limits)).toBe(fitted));

  it.each([
    ['1080p', HAILUO, '1080P', true],
    ['2k', HAILUO, '768P', false],
    ['2k', { resolutions: ['768P', '2K'], default_resolution: '768P', resolution_token: true }, '2K', true],
    ['720', { resolutions: ['720p'], default_resolution: '720p' }, '720p', true],
    ['1080', { resolution_token: true }, '1080P', true],
    ['high', {}, '720p', true],
  ])('platform resolution %j with %j → %s (size %s)', (vquality, limits, resolution, sendSize) =>
    expect(platformResolution(vquality, limits)).toEqual({ resolution, sendSize }),
  );
});

describe('Seedance', () => {
  const video = { type: 'video/mp4', bytes: MIB, width: 1280, height: 720, durationMs: 5000 };

  it.each([
    [[], [], [{ durationMs: 3000 }], 'Seedance 参考音频不能单独使用，请同时添加参考图或参考视频'],
    [[], [{ ...video, type: 'video/webm' }], [], '视频1 仅支持 mp4/mov 格式'],
    [[], [video, { ...video, bytes: 201 * MIB }], [], '视频2 超过 200MB，请压缩后再上传'],
    [[], [{ ...video, durationMs: 20000 }], [], '视频1 时长需要在 2-15 秒之间'],
    [[], [{ ...video, width: 200 }], [], '视频1 宽高需要在 300-6000px 之间'],
    [[], [{ ...video, width: 3000, height: 1000 }], [], '视频1 宽高比需要在 0.4-2.5 之间'],
    [[], [{ ...video, width: 600, height: 600 }], [], '视频1 总像素需要在 409600-8295044 之间'],
    [[], [{ ...video, durationMs: 8000 }, { ...video, durationMs: 8000 }], [], 'Seedance 参考视频总时长不能超过 15 秒'],
    [['i'], [], [{ durationMs: 1000 }], 'Seedance 参考音频单个时长需要在 2-15 秒之间'],
    [['i'], [], [{ durationMs: 9000 }, { durationMs: 9000 }], 'Seedance 参考音频总时长不能超过 15 秒'],
  ])('rejects %#: %s', (images, videos, audio, text) =>
    expect(() => checkSeedanceReferences(images, videos, audio)).toThrow(text),
  );

  it('accepts references within every rule, unknown facts included', () => {
    expect(() => checkSeedanceReferences(['i'], [video, { type: 'video/quicktime' }], [{ durationMs: 5000 }])).not.toThrow();
  });

  it.each([
    ['16:9', false, '16:9'],
    ['16:9', true, 'adaptive'],
    ['1920x1080', false, '16:9'],
    ['1080x1440', false, '3:4'],
    ['3:2', false, 'adaptive'],
    ['', false, 'adaptive'],
  ])('ratio %j with images %s → %s', (size, images, ratio) => expect(seedanceRatio(size, images)).toBe(ratio));

  it.each([
    ['low', '480p'],
    ['medium', '720p'],
    ['1080', '1080p'],
    ['2k', '720p'],
  ])('resolution %j → %s', (value, resolution) => expect(seedanceResolution(value)).toBe(resolution));

  it.each([
    ['-1', -1],
    ['30', 15],
    ['x', 5],
    ['2', 4],
    ['6', 6],
  ])('duration %j → %d', (value, duration) => expect(seedanceDuration(value)).toBe(duration));

  it('labels references ahead of the prompt', () => {
    expect(seedancePrompt(' 跳舞 ', { images: 2, videos: 1, audio: 1 })).toBe(
      '参考资产编号：图片1、图片2、视频1、音频1。请按这些编号理解提示词中的图片、视频和音频引用。\n\n跳舞',
    );
    expect(seedancePrompt(' 跳舞 ', { images: 0, videos: 0, audio: 0 })).toBe('跳舞');
  });
});

describe('video answers', () => {
  it.each([
    [{ id: 't' }, { id: 't' }],
    [{ code: 0, data: { id: 't' } }, { id: 't' }],
    [{ code: '0', data: { id: 't' } }, { id: 't' }],
  ])('unwraps %j', (answer, inner) => expect(unwrapAnswer(answer, 'missing')).toEqual(inner));

  it.each([
    [null, 'missing'],
    [{ code: 0 }, 'missing'],
    [{ code: 5, msg: '任务太多' }, '任务太多'],
    [{ code: 5 }, '请求失败'],
  ])('fails on %j', (answer, text) => expect(() => unwrapAnswer(answer, 'missing')).toThrow(text));

  it.each([
    [{ video_url: 'https://v/a.mp4', url: 'x' }, 'https://v/a.mp4'],
    [{ url: 'clip.mp4?sig=1' }, 'clip.mp4?sig=1'],
    [{ url: 'nope', content: { video_url: 'http://v/b' } }, 'http://v/b'],
    [{ url: 'nope' }, undefined],
  ])('video URL of %j', (answer, url) => expect(videoUrlOf(answer)).toBe(url));

  it.each([
    [new ProviderHttpError(500, ''), 'Seedance 任务创建失败（500）'],
    [new ProviderHttpError(401, ''), '鉴权失败，请检查 API Key、套餐权限或模型权限'],
    [new ProviderHttpError(404, ''), 'Seedance 任务创建失败（404）'],
    [new ProviderHttpError(400, '{"error":{"message":"bad"}}'), 'bad'],
    [new DOMException('x', 'AbortError'), '请求已取消'],
    [new TypeError(''), 'Seedance 任务创建失败'],
  ])('videoErrorText %s → %s', (error, text) => expect(videoErrorText(error, 'Seedance 任务创建失败')).toBe(text));
});

describe('speech values', () => {
  it.each([
    ['cedar', 'cedar'],
    ['robot', 'alloy'],
  ])('voice %j → %s', (value, voice) => expect(speechVoice(value)).toBe(voice));

  it.each([
    ['ogg', 'mp3', 'audio/mpeg'],
    ['wav', 'wav', 'audio/wav'],
    ['pcm', 'pcm', 'audio/pcm'],
  ])('format %j → %s (%s)', (value, format, mime) => {
    expect(speechFormat(value)).toBe(format);
    expect(speechMime(speechFormat(value))).toBe(mime);
  });

  it.each([
    ['9', 4],
    ['', 0.25],
    ['fast', 1],
    ['1.234', 1.23],
    ['0.1', 0.25],
  ])('speed %j → %d', (value, speed) => expect(speechSpeed(value)).toBe(speed));
});
