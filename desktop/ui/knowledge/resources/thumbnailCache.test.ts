import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { resetThumbnailDatabase, thumbKey, videoThumbnail, type ImageFetch } from './thumbnailCache';

const png = new Blob(['png'], { type: 'image/png' });

function fetcher(replies: Record<string, { ok: boolean; type: string } | Error>) {
  return vi.fn<ImageFetch>(async (url) => {
    const kind = url.includes('/thumb') ? 'thumb' : 'poster';
    const reply = replies[kind];
    if (reply instanceof Error) throw reply;
    return { ...reply, blob: reply.type.startsWith('image/') ? png : new Blob(['{}']) };
  });
}

beforeEach(() => {
  globalThis.indexedDB = new IDBFactory();
  resetThumbnailDatabase();
});

describe('video thumbnails', () => {
  it('a miss fetches the thumbnail once; the next use is served from the cache', async () => {
    const fetchImage = fetcher({ thumb: { ok: true, type: 'image/png' }, poster: { ok: true, type: 'image/png' } });
    const file = { id: 'v1', updated_at: '2026-12-01' };
    expect(await videoThumbnail(file, fetchImage)).toBe(png);
    expect(await videoThumbnail(file, fetchImage)).toBeTruthy();
    expect(fetchImage).toHaveBeenCalledTimes(1);
    expect(fetchImage.mock.calls[0][0]).toMatch(/\/api\/files\/v1\/thumb$/);
  });

  it.each([
    ['a missing thumbnail falls back to the poster', { thumb: { ok: false, type: 'application/json' }, poster: { ok: true, type: 'image/jpeg' } }, true, 2],
    ['a non-image reply is no thumbnail', { thumb: { ok: true, type: 'text/html' }, poster: { ok: true, type: 'image/png' } }, true, 2],
    ['both failing give none', { thumb: new Error('down'), poster: { ok: false, type: '' } }, false, 2],
  ])('%s', async (_name, replies, found, calls) => {
    const fetchImage = fetcher(replies as never);
    expect(!!(await videoThumbnail({ id: 'v2' }, fetchImage))).toBe(found);
    expect(fetchImage).toHaveBeenCalledTimes(calls);
  });

  it('a new version of the file is a new key; a broken database still gives the image', async () => {
    expect(thumbKey({ id: 'v', updated_at: 'a' })).not.toBe(thumbKey({ id: 'v', updated_at: 'b' }));
    globalThis.indexedDB = { open: () => { throw new Error('blocked'); } } as unknown as IDBFactory;
    resetThumbnailDatabase();
    const fetchImage = fetcher({ thumb: { ok: true, type: 'image/png' }, poster: { ok: true, type: 'image/png' } });
    expect(await videoThumbnail({ id: 'v3' }, fetchImage)).not.toBeNull();
  });
});
