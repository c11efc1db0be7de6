import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { connection } from '../../shell/session/connection';
import { DEVICE, stubBuildSettings } from '../../shell/api/testing/env';
import { installFakeFetch, text } from '../../shell/api/testing/fakeFetch';
import { MemoryBackend } from '../storage/testing/memoryBackend';
import { deviceFileId, toDeviceFileRef } from './deviceRefs';

let fake: ReturnType<typeof installFakeFetch>;

beforeEach(() => {
  stubBuildSettings();
  localStorage.clear();
  localStorage.setItem('device.apiBase', DEVICE);
  localStorage.setItem('agent.token', 'dev-token');
  connection.load();
  fake = installFakeFetch();
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
});

describe('toDeviceFileRef', () => {
  it.each([
    ['file:abc', 'file:abc'],
    [`${DEVICE}/api/files/f%201/raw?mc=T`, 'file:f 1'],
  ])('%s → %s without an upload', async (reference, key) => {
    const backend = new MemoryBackend();
    expect(await toDeviceFileRef(reference, undefined, backend)).toBe(key);
    expect(backend.uploads).toBe(0);
  });

  it('treats another host\'s raw-file path as a plain address, fetched without device headers', async () => {
    const foreign = 'http://127.0.0.9:1/api/files/x/raw';
    expect(deviceFileId(foreign)).toBeNull();
    fake.on('GET', '127.0.0.9', text('bytes', 200, '', 'image/jpeg'));
    const backend = new MemoryBackend();
    expect(await toDeviceFileRef(foreign, undefined, backend)).toBe('file:f1');
    expect(fake.calls[0].headers.authorization).toBeUndefined();
    expect(backend.files.get('f1')?.name).toBe('ref.png');
  });

  it('uploads a data URL as ref.png, typed png when it says nothing', async () => {
    const backend = new MemoryBackend();
    expect(await toDeviceFileRef('data:;base64,QUJD', undefined, backend)).toBe('file:f1');
    const stored = backend.files.get('f1')!;
    expect(stored.blob.type).toBe('image/png');
    expect(await stored.blob.text()).toBe('ABC');
  });

  it('names the status of a failed read', async () => {
    fake.on('GET', '127.0.0.9', text('', 404));
    await expect(toDeviceFileRef('http://127.0.0.9:1/x.png', undefined, new MemoryBackend())).rejects.toThrow('读取资源失败: 404');
  });
});
