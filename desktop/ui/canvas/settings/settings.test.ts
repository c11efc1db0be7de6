import { describe, expect, it } from 'vitest';
import { commitDimension, correctImageValues, countBounds, maxLevel, qualityOptions, readCount, sizeAfterTyping, sizePresets, transparentSupported } from './imageOptions';
import { settingsLabels } from './labels';
import { correctGenericVideo, durationOptions, frameRatioLabel, genericFrame, ratioChoices, resolutionOptions, seedanceOptions, sizeForResolution, sizeFromRatio } from './videoOptions';
import { SEEDANCE_FRAMES } from './presets';
import { typedSpeed } from './speechOptions';

const values = (list: { value: string }[]) => list.map((o) => o.value);

describe('image panel options', () => {
  it('max_px 4194304 offers auto, medium and low and no 4k presets', () => {
    const limits = { max_px: 4194304 };
    expect(values(qualityOptions(limits))).toEqual(['auto', 'medium', 'low']);
    expect(values(sizePresets(limits)).filter((v) => v.endsWith('-4k'))).toEqual([]);
    expect(values(sizePresets(limits))).toContain('16:9-2k');
  });

  it.each([
    ['1k', ['1:1', '3:2', '2:3', '4:3', '3:4', '16:9', '9:16', 'auto']],
    ['2k', ['1:1', '3:2', '2:3', '4:3', '3:4', '16:9', '9:16', '1:1-2k', '16:9-2k', '9:16-2k', 'auto']],
  ])('max_res %s', (maxRes, expected) => expect(values(sizePresets({ max_res: maxRes }))).toEqual(expected));

  it('aspect ratios filter by base ratio', () => {
    expect(values(sizePresets({ aspect_ratios: ['16:9'] }))).toEqual(['16:9', '16:9-2k', '16:9-4k', 'auto']);
  });

  it.each([
    [undefined, Infinity],
    ['1K', 1],
    ['2k', 2],
    ['4k', 4],
    ['8k', 4],
  ])('max_res %s is level %d', (text, level) => expect(maxLevel(text)).toBe(level));

  it.each([
    [undefined, true],
    [{}, true],
    [{ max_n: 2 }, false],
    [{ transparent: true }, true],
  ])('transparent with limits %o: %s', (limits, supported) => expect(transparentSupported(limits)).toBe(supported));

  it.each([
    ['9', 15, 9],
    ['-3', 15, 3],
    ['0', 15, 1],
    ['abc', 15, 1],
    ['2.7', 15, 2],
    ['40', 15, 15],
  ])('count %s within %d reads %d', (value, most, expected) => expect(readCount(value, most)).toBe(expected));

  it('max_n 4 bounds the buttons and lowers a stored 9', () => {
    expect(countBounds({ max_n: 4 })).toEqual({ most: 4, quick: 4 });
    expect(correctImageValues({ max_n: 4 }, { count: '9' })).toEqual({ count: '4' });
  });

  it.each([
    ['a 4k preset under max_px goes to auto', { max_px: 4194304 }, { size: '3840x2160' }, { size: 'auto' }],
    ['by value too', { max_px: 4194304 }, { size: '16:9-4k' }, { size: 'auto' }],
    ['a typed size matching no preset stays', { max_px: 4194304 }, { size: '4000x3000' }, {}],
    ['unsupported transparency switches off', { max_n: 3 }, { background: 'transparent' }, { background: '' }],
    ['an unoffered quality goes to auto', { max_px: 4194304 }, { quality: 'high' }, { quality: 'auto' }],
    ['nothing off, nothing written', undefined, { quality: '', size: '', count: '3', background: 'transparent' }, {}],
  ])('%s', (_, limits, stored, patch) => expect(correctImageValues(limits, stored)).toEqual(patch));

  it.each([
    ['1000', 1024, true, 1008],
    ['1000', 1024, false, 1000],
    ['', 1536, true, 1536],
    ['x', undefined, true, 1024],
    ['-5', 1024, true, 16],
    ['0', 1024, false, 1],
  ])('typing %s (shown %s, aligned %s) gives %d', (typed, shown, aligned, expected) => expect(commitDimension(typed, shown, aligned)).toBe(expected));

  it('typing a width keeps the shown height, aligned the same way', () => {
    expect(sizeAfterTyping('16:9', 'width', '1000', true)).toBe('1008x1024');
    expect(sizeAfterTyping('1001x999', 'height', '500', true)).toBe('1008x512');
  });
});

describe('generic video form', () => {
  it.each([
    ['auto', 'auto'],
    ['640x480', '640x480'],
    ['9:16', '720x1280'],
    ['2:3', '720x1280'],
    ['16:9', '1280x720'],
    ['', '1280x720'],
  ])('size %s is frame %s', (size, frame) => expect(genericFrame(size)).toBe(frame));

  it.each([
    ['1280x720', '16:9'],
    ['720x1280', '9:16'],
    ['1024x1024', '1:1'],
    ['1792x1024', '16:9'],
    ['2000x500', '2000x500'],
  ])('frame %s is labelled %s', (frame, label) => expect(frameRatioLabel(frame)).toBe(label));

  it.each([
    ['9:16', '720', '720x1280'],
    ['9:16', '480', '480x854'],
    ['16:9', '480', '854x480'],
    ['1:1', 'x', '720x720'],
    ['4:3', '2k', '1920x1440', true],
  ])('ratio %s at %s gives %s', (ratio, resolution, size, byName = false) => expect(sizeFromRatio(ratio, resolution, byName)).toBe(size));

  it('a new resolution rewrites a chosen ratio and leaves auto', () => {
    expect(sizeForResolution('720x1280', '480')).toBe('480x854');
    expect(sizeForResolution('auto', '480')).toBeNull();
  });

  it('resolution options and labels', () => {
    expect(resolutionOptions(undefined)).toEqual([
      { value: '720', label: '720p' },
      { value: '480', label: '480p' },
    ]);
    expect(resolutionOptions({ resolutions: ['1080p', '2k', '768'] })).toEqual([
      { value: '1080', label: '1080p' },
      { value: '2k', label: '2K' },
      { value: '768', label: '768p' },
    ]);
  });

  it.each([
    ['listed durations only', { durations: [10, 6, 6, 0] }, 'm', { seconds: [6, 10], free: false }],
    ['standard within bounds', { min_seconds: 3, max_seconds: 9 }, 'm', { seconds: [3, 4, 5, 6, 7, 8, 9], free: true }],
    ['comfy list', undefined, 'ComfyH3-video', { seconds: [1, 2, 3, 4, 5, 8, 10, 12, 15, 20], free: true }],
  ])('%s', (_, limits, model, expected) => expect(durationOptions(limits, model)).toEqual(expected));

  it('ratio choices keep auto', () => expect(values(ratioChoices({ aspect_ratios: ['9:16'] }))).toEqual(['9:16', 'auto']));

  it.each([
    ['unknown resolution → default', { resolutions: ['1080p'], default_resolution: '1080P' }, { vquality: '720' }, { vquality: '1080' }],
    ['unknown resolution → first', { resolutions: ['1080p', '720p'] }, { vquality: '480p' }, { vquality: '1080' }],
    ['durations 6 and 10 turn 8 into 6', { durations: [6, 10] }, { videoSeconds: '8' }, { videoSeconds: '6' }],
    ['seconds within bounds', { max_seconds: 10 }, { videoSeconds: '12' }, { videoSeconds: '10' }],
    ['size outside the ratios', { aspect_ratios: ['16:9'] }, { size: '720x1280' }, { size: 'auto' }],
    ['scene not listed', { scenes: ['t2v'] }, { videoScene: 'i2v' }, { videoScene: 'auto' }],
    ['fitting values stay', { aspect_ratios: ['9:16'] }, { vquality: 'auto', size: '9:16', videoSeconds: '6' }, {}],
  ])('%s', (_, limits, stored, patch) => expect(correctGenericVideo(limits, stored)).toEqual(patch));
});

describe('Seedance form', () => {
  it('options follow the limits; -1 is always offered, sound off when audio is false', () => {
    const options = seedanceOptions({ resolutions: ['720p', '1080p'], aspect_ratios: ['16:9'], max_seconds: 8, audio: false });
    expect(options.resolutions).toEqual(['720p', '1080p']);
    expect(values(options.ratios)).toEqual(['16:9', 'adaptive']);
    expect(options.durations).toEqual([-1, 4, 5, 6, 8]);
    expect(options.soundAvailable).toBe(false);
    expect(seedanceOptions(undefined).durations).toEqual([-1, 4, 5, 6, 8, 10, 12, 15]);
  });

  it('1080p landscape is 1920x1080', () => expect(SEEDANCE_FRAMES['1080p']['16:9']).toBe('1920x1080'));
});

describe('settings labels', () => {
  it.each([
    [settingsLabels.quality('high'), '高'],
    [settingsLabels.quality('ultra'), 'ultra'],
    [settingsLabels.imageSize('2048x1152'), '16:9(2k)'],
    [settingsLabels.imageSize('900x900'), '900x900'],
    [settingsLabels.videoResolution('low'), '480p'],
    [settingsLabels.videoResolution('2k'), '2K'],
    [settingsLabels.videoResolution('auto'), '720p'],
    [settingsLabels.videoSize('adaptive'), '自适应'],
    [settingsLabels.videoSize('21:9'), '宽银幕'],
    [settingsLabels.videoSize('720x1280'), '竖屏'],
    [settingsLabels.seconds('-1'), '智能'],
    [settingsLabels.seconds(''), '6s'],
    [settingsLabels.seconds('8'), '8s'],
  ])('%s is %s', (actual, expected) => expect(actual).toBe(expected));
});

describe('typed speech speed', () => {
  it.each([
    ['1.3', '1.3'],
    ['1.32', '1.3'],
    ['1.33', '1.35'],
    ['0.1', '0.25'],
    ['9', '4'],
    [' 2 ', '2'],
    ['', ''],
    ['fast', null],
  ])('%j is written as %j', (typed, written) => expect(typedSpeed(typed)).toBe(written));
});
