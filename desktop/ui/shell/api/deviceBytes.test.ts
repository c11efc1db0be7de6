import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { connection } from '../session/connection';
import { setAuthToken } from './auth';
import { fetchDeviceBytes, isUnderDeviceBase } from './deviceBytes';

describe('device byte fetch', () => {
  it.each([
    ['http://127.0.0.1:9/api/files/1/raw', 'http://127.0.0.1:9', true],
    ['http://127.0.0.1:9.evil.test/api', 'http://127.0.0.1:9', false],
    ['http://127.0.0.1:10/api', 'http://127.0.0.1:9', false],
    ['https://hub.test/relay/d1/api/files/1', 'https://hub.test/relay/d1', true],
    ['https://hub.test/relay/d2/api/files/1', 'https://hub.test/relay/d1', false],
    ['https://hub.test/relay/d1x/api', 'https://hub.test/relay/d1', false],
    ['not a url at all', '', false],
  ])('%s under %s → %s', (url, base, expected) => expect(isUnderDeviceBase(url, base)).toBe(expected));

  describe('requests', () => {
    const calls: Array<{ url: string; init: RequestInit }> = [];
    beforeEach(() => {
      connection.setBase('http://127.0.0.1:9', false);
      setAuthToken('secret');
      vi.stubGlobal('fetch', async (url: string, init: RequestInit) => {
        calls.push({ url, init });
        return url.includes('missing') ? new Response('no', { status: 404 }) : new Response(new Uint8Array([1, 2, 3]));
      });
    });
    afterEach(() => {
      vi.unstubAllGlobals();
      calls.length = 0;
    });

    it('sends the device headers only to the device', async () => {
      await fetchDeviceBytes('http://127.0.0.1:9/api/files/1/raw');
      await fetchDeviceBytes('http://127.0.0.2:9/elsewhere');
      const headers = calls.map((call) => JSON.stringify(call.init.headers ?? {}).includes('secret'));
      expect(headers).toEqual([true, false]);
      expect(calls[1].init.credentials).toBe('omit');
    });

    it('reports progress and fails with the status number', async () => {
      const seen: number[] = [];
      expect(await fetchDeviceBytes('http://127.0.0.1:9/x', { onProgress: (received) => seen.push(received) })).toEqual(new Uint8Array([1, 2, 3]));
      expect(seen.at(-1)).toBe(3);
      await expect(fetchDeviceBytes('http://127.0.0.1:9/missing')).rejects.toThrow('404');
    });
  });
});
