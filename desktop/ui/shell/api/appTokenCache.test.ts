import { describe, expect, it, vi } from 'vitest';
import { AppTokenCache } from './appTokenCache';

describe('app token cache', () => {
  it.each([
    ['same app, plenty left', 'a', 1_000_000, 1],
    ['same app, under 30 s left', 'a', 1_290_001, 2],
    ['another app', 'b', 1_000, 2],
  ])('%s', async (_name, second, at, mints) => {
    let now = 1_000;
    const mint = vi.fn(async (id: string) => ({ token: `t-${id}`, expires_at: id === 'a' ? 1_320 : undefined }));
    const cache = new AppTokenCache(mint, () => now);
    await cache.get('a');
    now = at;
    await cache.get(second);
    expect(mint).toHaveBeenCalledTimes(mints);
  });

  it('gives a token without expiry five minutes and fails a failed mint', async () => {
    const cache = new AppTokenCache(async (id) => (id === 'x' ? { token: 'tx' } : Promise.reject(new Error('403 no'))), () => 50);
    expect(await cache.get('x')).toEqual({ token: 'tx', exp: 300_050 });
    await expect(cache.get('y')).rejects.toThrow('403 no');
    const empty = new AppTokenCache(async () => ({}));
    await expect(empty.get('z')).rejects.toThrow();
  });
});
