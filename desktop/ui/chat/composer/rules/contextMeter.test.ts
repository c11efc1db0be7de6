import { describe, expect, it } from 'vitest';
import { compactNumber, contextMeter } from './contextMeter';

describe('context meter', () => {
  it('is hidden with nothing used and no device figures', () => expect(contextMeter(undefined, ['', ''])).toBeUndefined());

  it.each([
    [{ budget: 1000, used: 500, compacted: false }, [], 50, 'blue', '上下文占用 500 / 1000（近似 token，50%）'],
    [{ budget: 1000, used: 700, compacted: false }, [], 70, 'amber', '上下文占用 700 / 1000（近似 token，70%）'],
    [{ budget: 1000, used: 900, compacted: false }, [], 90, 'red', '上下文占用 900 / 1000（近似 token，90%）'],
    [{ budget: 1000, used: 5000, compacted: false }, [], 100, 'red', '上下文占用 5000 / 1000（近似 token，100%）'],
    [{ budget: 1000, used: 100, compacted: true }, [], 10, 'red', '上下文占用 100 / 1000（近似 token）· 已超预算，较早对话已自动压缩为摘要'],
    [{ budget: 0, used: 9, compacted: true }, ['abc', 'def'], 0, 'blue', '上下文占用 ≈6 / 12000（近似 token，0%）（估算，完成一轮对话后为设备端精确值）'],
    [undefined, ['x'.repeat(6000)], 50, 'blue', '上下文占用 ≈6000 / 12000（近似 token，50%）（估算，完成一轮对话后为设备端精确值）'],
  ])('%j', (device, contents, percent, tone, tooltip) => {
    expect(contextMeter(device, contents)).toMatchObject({ percent, tone, tooltip });
  });

  it.each([
    [999, '999'],
    [1000, '1k'],
    [1250, '1.3k'],
    [9999, '10k'],
    [12_000, '12k'],
    [128_400, '128k'],
  ])('%i shows as %s', (n, text) => expect(compactNumber(n)).toBe(text));
});
