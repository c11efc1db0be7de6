import { describe, expect, it, vi } from 'vitest';
import { drawForJpeg, shrinkPlan } from './shrink';

const MB = 1024 * 1024;

describe('image shrink', () => {
  it.each([
    [800, 600, MB, { keepOwn: true }],
    [1600, 1200, MB, { keepOwn: true }],
    [800, 600, MB + 1, { keepOwn: false, width: 800, height: 600 }],
    [3200, 1000, 10, { keepOwn: false, width: 1600, height: 500 }],
    [1000, 4000, 10, { keepOwn: false, width: 400, height: 1600 }],
    [10000, 1, 10, { keepOwn: false, width: 1600, height: 1 }],
  ])('%i×%i, %i bytes', (w, h, bytes, plan) => expect(shrinkPlan(w, h, bytes)).toEqual(plan));

  it('fills white before drawing', () => {
    const calls: string[] = [];
    const context = {
      fillStyle: '',
      fillRect: vi.fn(() => calls.push(`fill ${context.fillStyle}`)),
      drawImage: vi.fn(() => calls.push('draw')),
    };
    drawForJpeg(context as never, {} as CanvasImageSource, 10, 20);
    expect(calls).toEqual(['fill #ffffff', 'draw']);
    expect(context.fillRect).toHaveBeenCalledWith(0, 0, 10, 20);
  });
});
