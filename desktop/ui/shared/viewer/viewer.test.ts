// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { firstMediaSource, mediaLoadingText, nextMediaSource, type MediaSource } from './mediaSource';
import { viewerKind } from './viewerKind';

describe('viewer kinds', () => {
  it.each([
    ['report.doc', '', 'word'],
    ['deck.pptx', '', 'slides'],
    ['sales.xls', '', 'excel'],
    ['data.csv', '', 'spreadsheet'],
    ['data.ods', '', 'spreadsheet'],
    ['shot.avif', '', 'image'],
    ['x.bin', 'image/png', 'image'],
    ['paper', 'application/pdf', 'pdf'],
    ['clip.m4v', '', 'video'],
    ['voice.opus', '', 'audio'],
    ['README', '', 'text'],
    ['notes.conf', '', 'text'],
    ['data.bin', 'application/json', 'text'],
    ['archive.zip', '', 'other'],
  ])('%s (%s) → %s', (name, mime, kind) => {
    expect(viewerKind(name, mime)).toBe(kind);
  });
});

describe('media source order', () => {
  it('starts at the object store only in relay mode with an address', () => {
    expect([firstMediaSource(true, 'https://oss/x'), firstMediaSource(true, undefined), firstMediaSource(false, 'https://oss/x')]).toEqual(['oss', 'stream', 'stream']);
  });

  it('falls from oss to stream to blob to failed', () => {
    const order: MediaSource[] = ['oss'];
    while (order.at(-1) !== 'failed') order.push(nextMediaSource(order.at(-1)!));
    expect(order).toEqual(['oss', 'stream', 'blob', 'failed']);
  });

  it.each<[number, number, number | undefined, string]>([
    [40, 100, undefined, '视频加载中… 40%'],
    [5, 0, 20, '视频加载中… 25%'],
    [5, 0, undefined, '视频加载中…'],
  ])('loaded %d of %d (size %s) → %s', (loaded, length, size, text) => {
    expect(mediaLoadingText('video', loaded, length, size)).toBe(text);
  });
});
