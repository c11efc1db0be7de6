import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { connection } from '../session/connection';
import { setTokenRecoveryHandler } from './auth';
import { fetchDeviceBlob } from './deviceBlob';
import { DEVICE, stubBuildSettings } from './testing/env';
import { installFakeFetch, text } from './testing/fakeFetch';

let fake: ReturnType<typeof installFakeFetch>;

beforeEach(() => {
  stubBuildSettings();
  localStorage.clear();
  localStorage.setItem('device.apiBase', DEVICE);
  localStorage.setItem('agent.token', 'dev-token');
  connection.load();
  fake = installFakeFetch();
  setTokenRecoveryHandler(null);
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
});

describe('fetchDeviceBlob', () => {
  it.each([
    ['file:f1', `${DEVICE}/api/files/f1/raw`, true],
    [`${DEVICE}/api/files/f2/raw?mc=x`, `${DEVICE}/api/files/f2/raw?mc=x`, true],
    ['http://127.0.0.9:9/api/files/f3/raw', 'http://127.0.0.9:9/api/files/f3/raw', false],
  ])('%s goes to %s with device headers: %s', async (source, url, withHeaders) => {
    fake.on('GET', '/raw', text('bytes'));
    expect(await (await fetchDeviceBlob(source)).text()).toBe('bytes');
    expect(fake.calls[0].url).toBe(url);
    expect('authorization' in fake.calls[0].headers).toBe(withHeaders);
  });

  it('recovers a refused token once, then throws with the status', async () => {
    const recover = vi.fn(async () => true);
    setTokenRecoveryHandler(recover);
    fake.on('GET', '/raw', text('no', 401));
    await expect(fetchDeviceBlob('file:f1')).rejects.toMatchObject({ status: 401 });
    expect(recover).toHaveBeenCalledTimes(1);
    expect(fake.calls).toHaveLength(2);
  });
});
