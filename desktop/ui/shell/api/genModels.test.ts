import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { connection } from '../session/connection';
import { api } from './api';
import { DEVICE, stubBuildSettings } from './testing/env';
import { installFakeFetch, json } from './testing/fakeFetch';

let fake: ReturnType<typeof installFakeFetch>;

beforeEach(() => {
  stubBuildSettings();
  localStorage.clear();
  localStorage.setItem('device.apiBase', DEVICE);
  connection.load();
  fake = installFakeFetch();
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
});

it.each([
  [
    'a device reply keeps every list',
    { image: [{ id: 'i' }], video: [], embedding: [{ id: 'e', label: 'E' }], audio: [{ id: 'a' }], realtime_voice: [] },
    ['audio', 'embedding', 'image', 'realtime_voice', 'video'],
  ],
  ['lists with an error still count', { embedding: [{ id: 'e' }], error: 'partly down' }, ['embedding']],
])('%s', async (_name, reply, names) => {
  fake.on('GET', '/api/gen-models', json(reply));
  const result = await api.getGenModels();
  expect(Object.keys(result.lists).sort()).toEqual(names);
  expect(result.lists.embedding?.[0]?.id).toBe('e');
});

it('no entries and an error fail with the error', async () => {
  fake.on('GET', '/api/gen-models', json({ image: [], error: '模型服务不可用' }));
  await expect(api.getGenModels()).rejects.toThrow('模型服务不可用');
});
