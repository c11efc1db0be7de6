import { describe, expect, it } from 'vitest';
import { assetFilePath } from './archivePaths';
import { assetKindOf, assetOf, splitTags, textAssetFileName } from './kinds';
import { clampPage, downloadName, filterAssets, pageOf } from './search';
import type { Asset } from './types';

const urls = { raw: (id: string) => `raw/${id}`, poster: (id: string) => `poster/${id}` };

describe('asset kinds', () => {
  it.each([
    [{ mime: 'image/webp', name: 'a.bin' }, 'image'],
    [{ mime: 'video/mp4', name: 'a' }, 'video'],
    [{ mime: 'text/markdown', name: 'a' }, 'text'],
    [{ mime: 'application/octet-stream', name: 'readme.TXT' }, 'text'],
    [{ mime: '', name: 'notes.Markdown' }, 'text'],
    [{ mime: 'application/pdf', name: 'paper.pdf' }, null],
    [{}, null],
  ])('%j → %s', (file, kind) => {
    expect(assetKindOf(file)).toBe(kind);
  });

  it('records of images, videos and texts', () => {
    expect(assetOf({ id: 'f1', name: 'a.png', mime: '', size: 5, tags: ['x', 3] }, 'image', urls)).toMatchObject({
      title: 'a.png',
      coverUrl: '',
      tags: ['x'],
      data: { dataUrl: 'raw/f1', storageKey: 'file:f1', bytes: 5, mimeType: 'image/png', width: 0, height: 0 },
    });
    expect(assetOf({ id: 'v', title: 'clip' }, 'video', urls)).toMatchObject({ title: 'clip', coverUrl: 'poster/v', data: { url: 'raw/v', mimeType: 'video/mp4' } });
    expect(assetOf({ id: 't' }, 'text', urls, 'hello').data).toEqual({ content: 'hello' });
  });

  it('text file names keep 40 characters of the title', () => {
    expect(textAssetFileName('题'.repeat(60))).toBe(`${'题'.repeat(40)}.md`);
    expect(textAssetFileName('  ')).toBe('文本.md');
    expect(splitTags('a, b，c,,')).toEqual(['a', 'b', 'c']);
  });
});

const asset = (over: Partial<Asset>): Asset => ({
  id: 'x',
  kind: 'text',
  title: '',
  coverUrl: '',
  tags: [],
  source: '',
  createdAt: '',
  updatedAt: '',
  data: {},
  ...over,
});

describe('asset search', () => {
  const list = [
    asset({ id: '1', title: 'Sunset', data: { content: 'warm LIGHT' } }),
    asset({ id: '2', kind: 'image', title: 'cat', tags: ['Pet'], data: { mimeType: 'image/png' } }),
    asset({ id: '3', kind: 'video', title: 'clip', source: '画布', note: 'draft', data: { mimeType: 'video/mp4' } }),
  ];
  it.each([
    ['light', 'all', ['1']],
    ['pet', 'all', ['2']],
    ['image/png', 'all', ['2']],
    ['画布', 'all', ['3']],
    ['DRAFT', 'all', ['3']],
    ['', 'video', ['3']],
    ['cat', 'text', []],
  ] as const)('%j in %s', (query, kind, ids) => {
    expect(filterAssets(list, query, kind).map((a) => a.id)).toEqual(ids);
  });

  it('a page number above the page count is lowered', () => {
    expect(clampPage(5, 25, 10)).toBe(3);
    expect(clampPage(2, 0, 10)).toBe(1);
    expect(pageOf([1, 2, 3, 4, 5], 2, 2)).toEqual([3, 4]);
  });

  it('download names', () => {
    expect(downloadName(asset({ title: 'a', data: { mimeType: 'image/jpeg' } }))).toBe('a.jpeg');
    expect(downloadName(asset({ data: {} }))).toBe('asset.png');
  });
});

describe('asset archive paths', () => {
  it.each([
    ['file:f1', 'image/jpeg', true, 'files/file_f1.jpg'],
    ['image:a/b?c', 'image/x-unknown', true, 'files/image_a_b_c.png'],
    ['media:v', 'video/webm', false, 'files/media_v.webm'],
    ['media:v', 'video/quicktime', false, 'files/media_v.bin'],
  ])('%s (%s) → %s', (key, mime, image, path) => {
    expect(assetFilePath(key, mime, image)).toBe(path);
  });
});
