import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { connection } from '../session/connection';
import { setTokenRecoveryHandler } from './auth';
import { fetchBytes, fetchDeviceBlob } from './byteFetch';
import { DEVICE, HUB, stubBuildSettings } from './testing/env';
import { installFakeFetch, text } from './testing/fakeFetch';

let fake: ReturnType<typeof installFakeFetch>;

beforeEach(() => {
  stubBuildSettings();
  localStorage.clear();
  fake = installFakeFetch();
  setTokenRecoveryHandler(null);
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
});

function useRelay() {
  localStorage.setItem('device.apiBase', `${HUB}/api/relay/d1`);
  localStorage.setItem('device.relay', '1');
  localStorage.setItem('agent.token', 'dev-token');
  localStorage.setItem('mc.token', 'hub-token');
  connection.load();
}

describe('byte fetch credentials', () => {
  it.each([
    ['a device path', '/api/files/f1/raw', `${HUB}/api/relay/d1/api/files/f1/raw`, true],
    ['a full address under the relay base', `${HUB}/api/relay/d1/api/files/f1/thumb`, `${HUB}/api/relay/d1/api/files/f1/thumb`, true],
    ['the same origin outside the base path', `${HUB}/api/relay/d2/api/files/f1/raw`, `${HUB}/api/relay/d2/api/files/f1/raw`, false],
    ['another origin', 'http://127.0.0.2:9/dl/report.pdf?x=1', 'http://127.0.0.2:9/dl/report.pdf?x=1', false],
  ])('%s', async (_name, target, url, credentialed) => {
    useRelay();
    fake.on('GET', url, text('bytes'));
    const reply = await fetchBytes(target);
    expect(await reply.blob.text()).toBe('bytes');
    const headers = fake.calls[0].headers;
    expect([!!headers.authorization, 'x-mc-token' in headers]).toEqual([credentialed, credentialed]);
  });

  it('a refused device token is recovered once', async () => {
    localStorage.setItem('device.apiBase', DEVICE);
    localStorage.setItem('agent.token', 'old');
    connection.load();
    setTokenRecoveryHandler(async () => {
      localStorage.setItem('agent.token', 'new');
      connection.load();
      return true;
    });
    fake.on('GET', '/raw', text('no', 401), text('yes'));
    const reply = await fetchBytes('/api/files/f/raw');
    expect([reply.ok, await reply.blob.text(), fake.calls.length]).toEqual([true, 'yes', 2]);
  });

  it('reports progress and keeps the content type', async () => {
    localStorage.setItem('device.apiBase', DEVICE);
    connection.load();
    fake.on('GET', '/raw', text('abcdef', 200, '', 'text/html'));
    const seen: number[] = [];
    const reply = await fetchBytes('/api/files/f/raw', { onProgress: (loaded) => seen.push(loaded) });
    expect([reply.type, reply.blob.size, seen.at(-1)]).toEqual(['text/html', 6, 6]);
  });
});

describe('fetchDeviceBlob', () => {
  beforeEach(() => {
    localStorage.setItem('device.apiBase', DEVICE);
    localStorage.setItem('agent.token', 'dev-token');
    connection.load();
  });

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
