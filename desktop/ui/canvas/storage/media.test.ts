import { afterEach, describe, expect, it, vi } from 'vitest';
import { storeAudioResult, storeVideoResult } from '../generation/storeResults';
import { alreadyStored, MEASURE_LIMIT_MS, storeMedia } from './media';
import { MemoryBackend } from './testing/memoryBackend';

describe('stored media', () => {
  afterEach(() => vi.useRealTimers());

  async function settled<T>(work: Promise<T>): Promise<T> {
    await vi.advanceTimersByTimeAsync(MEASURE_LIMIT_MS);
    return work;
  }

  // de-duplication itself is shown in storage.test.ts, where Web Crypto hashes the test's blobs
  it('stores a picture under a picture name, with the default size when it cannot be measured', async () => {
    vi.useFakeTimers();
    const backend = new MemoryBackend();
    const first = await settled(storeMedia(new Blob(['same bytes'], { type: 'image/jpeg' }), 'image', backend));
    expect([...backend.files.values()].map((file) => file.name)).toEqual([expect.stringMatching(/^canvas-[\w-]{10}\.jpg$/)]);
    expect(first).toMatchObject({ storageKey: expect.stringMatching(/^file:/), bytes: 10, mimeType: 'image/jpeg', width: 1024, height: 1024 });
    expect(first.url).toContain(`/api/files/${first.storageKey.slice(5)}/raw`);
  });

  it.each([
    ['video/webm', 'video', /^canvas-video-[\w-]{10}\.webm$/, { width: 1280, height: 720 }],
    ['audio/mpeg', 'audio', /^canvas-audio-[\w-]{10}\.mp3$/, {}],
    ['audio/x-m4a', 'audio', /^canvas-audio-[\w-]{10}\.m4a$/, {}],
  ] as const)('%s is named and sized by its kind', async (type, kind, name, size) => {
    vi.useFakeTimers();
    const backend = new MemoryBackend();
    const stored = await settled(storeMedia(new Blob([type], { type }), kind, backend));
    expect([...backend.files.values()][0].name).toMatch(name);
    expect(stored).toMatchObject(size);
    if (kind === 'audio') expect(stored.width).toBeUndefined();
  });

  it('file: keys and device addresses are never stored again', () => {
    expect(alreadyStored('file:f1', 'video')).toMatchObject({ storageKey: 'file:f1', bytes: 0, mimeType: 'video/mp4' });
    expect(alreadyStored('https://elsewhere.example/api/files/f1/raw', 'image')).toBeNull();
    expect(alreadyStored('data:image/png;base64,AA', 'image')).toBeNull();
  });

  it('a video address that cannot be fetched stays an address; a result with nothing fails', async () => {
    const kept = await storeVideoResult({ url: 'http://127.0.0.1:9/gone.mp4', mimeType: 'video/mp4' });
    expect(kept).toEqual({ url: 'http://127.0.0.1:9/gone.mp4', storageKey: '', bytes: 0, mimeType: 'video/mp4' });
    await expect(storeVideoResult({ url: '', mimeType: 'video/mp4' })).rejects.toThrow('视频接口没有返回可播放的视频');
    expect(typeof storeAudioResult).toBe('function');
  });
});
