import { describe, expect, it } from 'vitest';
import { FrameMeter, type MachineHints, shouldStayStatic } from './backgroundMode';
import { cutGreenScreen } from './chromaKey';

const capable: MachineHints = { hasWebGL2: true, prefersReducedMotion: false, hardwareConcurrency: 8, deviceMemory: 8, staticFlag: null };

describe('sign-in background', () => {
  it.each<[string, Partial<MachineHints>, boolean]>([
    ['a capable machine', {}, false],
    ['no WebGL2', { hasWebGL2: false }, true],
    ['reduced motion', { prefersReducedMotion: true }, true],
    ['two threads', { hardwareConcurrency: 2 }, true],
    ['two GB', { deviceMemory: 2 }, true],
    ['unknown memory', { deviceMemory: undefined }, false],
    ['the session flag', { staticFlag: '1' }, true],
    ['another flag value', { staticFlag: '0' }, false],
  ])('%s → static %s', (_name, change, isStatic) => {
    expect(shouldStayStatic({ ...capable, ...change })).toBe(isStatic);
  });

  const verdictAfter = (gaps: number[]) => {
    const meter = new FrameMeter();
    let verdict = meter.addGap(0);
    for (const gap of gaps) verdict = meter.addGap(gap);
    return verdict;
  };

  it.each<[string, number[], string]>([
    ['still measuring before 1500 ms', Array(80).fill(16), 'measuring'],
    ['60 fps', Array(95).fill(16), 'fast'],
    ['40 fps', Array(40).fill(24.5).concat(Array(25).fill(24.5)), 'slow'],
    ['pauses of 100 ms and more are not counted', [500, 1000, ...Array(95).fill(16)], 'fast'],
    ['too many frames over 25 ms at an average over 45 fps', [...Array(45).fill(26), ...Array(60).fill(8)], 'slow'],
    ['30 % slow frames is still fast', [...Array(30).fill(26), ...Array(70).fill(10.3), ...Array(20).fill(10.3)], 'fast'],
  ])('%s', (_name, gaps, verdict) => {
    expect(verdictAfter(gaps)).toBe(verdict);
  });
});

describe('green-screen cut', () => {
  it.each([
    [[0, 255, 0, 255], 0],
    [[60, 79, 60, 255], 0],
    [[60, 78, 60, 128], 128],
    [[40, 75, 20, 255], 255],
    [[100, 70, 10, 255], 255],
    [[200, 220, 202, 255], 255],
    [[50, 200, 100, 255], 0],
  ])('pixel %j → alpha %i', (pixel, alpha) => {
    const data = new Uint8ClampedArray(pixel);
    cutGreenScreen(data);
    expect(Array.from(data)).toEqual([pixel[0], pixel[1], pixel[2], alpha]);
  });
});
