import { describe, expect, it } from 'vitest';
import { blockReason, filterOf, localKey, pageCount, pageItems, pageWindow, sortLocal, tabbedResources } from './tabbedRules';

const counts = (image = 0, video = 0, document = 0) => ({ image, video, document });
const file = (name: string, type = '') => new File(['x'], name, { type, lastModified: 1 });

describe('tabbed picker', () => {
  it.each([
    [{ name: 'a.jpg', mime: '' }, 'image'],
    [{ name: 'clip', mime: 'video/mp4' }, 'video'],
    [{ name: 'plan.docx', mime: '' }, 'document'],
    [{ name: 'sheet', mime: 'text/csv' }, 'document'],
    [{ name: 'blob.bin', mime: 'application/octet-stream' }, 'other'],
    [{ name: 'noext', mime: '' }, 'other'],
  ])('%j is filtered as %s', (f, kind) => expect(filterOf(f)).toBe(kind));

  it('lists documents, images and videos once each, newest first, without archives or audio', () => {
    const records = {
      files: [
        { id: 'a', name: 'old.pdf', created_at: '2026-01-01T00:00:00Z' },
        { id: 'v', name: 'Clip.MP4', created_at: '2026-03-01T00:00:00Z' },
        { id: 'a', name: 'old.pdf', created_at: '2026-01-01T00:00:00Z' },
        { id: 'z', name: 'pack.zip', created_at: '2026-04-01T00:00:00Z' },
        { id: 's', name: 'song.mp3', created_at: '2026-04-01T00:00:00Z' },
        { id: 'i', name: 'pic.png', created_at: '2026-02-01T00:00:00Z' },
      ],
    };
    expect(tabbedResources(records, '', 'all').map((f) => f.id)).toEqual(['v', 'i', 'a']);
    expect(tabbedResources(records, 'clip', 'all').map((f) => f.id)).toEqual(['v']);
    expect(tabbedResources(records, '', 'image').map((f) => f.id)).toEqual(['i']);
    expect(tabbedResources(records, '', 'other')).toEqual([]);
  });

  it('pages by eight with a window of five pages around the current one', () => {
    const list = Array.from({ length: 57 }, (_, i) => i);
    expect(pageCount(57)).toBe(8);
    expect(pageCount(0)).toBe(1);
    expect(pageItems(list, 7)).toEqual([56]);
    expect(pageWindow(0, 8)).toEqual([0, 1, 2, 3, 4]);
    expect(pageWindow(5, 8)).toEqual([3, 4, 5, 6, 7]);
    expect(pageWindow(7, 8)).toEqual([3, 4, 5, 6, 7]);
    expect(pageWindow(1, 3)).toEqual([0, 1, 2]);
  });

  it.each([
    ['image', counts(0, 0, 1), counts(), '请先移除文档，再添加图片或视频'],
    ['video', counts(), counts(0, 0, 1), '请先移除文档，再添加图片或视频'],
    ['document', counts(1), counts(), '输入框已有图片或视频，需单独发送'],
    ['document', counts(), counts(0, 1), '不能和图片、视频一起发'],
    ['image', counts(5), counts(4), '图片最多 9 张'],
    ['video', counts(0, 1), counts(), '视频最多 1 个'],
    ['video', counts(), counts(3, 1), '视频最多 1 个'],
    ['document', counts(0, 0, 4), counts(0, 0, 1), '文档最多 5 个'],
    ['image', counts(4), counts(4, 1), null],
    ['document', counts(0, 0, 2), counts(0, 0, 2), null],
  ] as const)('a %s beside draft %j and choice %j: %s', (kind, draft, chosen, reason) => expect(blockReason(kind, draft, chosen)).toBe(reason));

  it.each([
    [['a.png', 'b.mp3'], ['a.png'], '部分文件暂不支持，没有加进来'],
    [['b.mp3', 'c.zip'], [], '暂不支持音频和压缩包，没有加进来'],
    [['c.tar', 'd.7z'], [], '暂不支持压缩包，没有加进来'],
    [['b.wav'], [], '暂不支持音频，没有加进来'],
    [['a.mp4', 'x.docx'], ['a.mp4', 'x.docx'], null],
  ])('local files %j keep %j with %s', (names, taken, refusal) => {
    const result = sortLocal(names.map((n) => file(n)));
    expect(result.taken.map((f) => f.name)).toEqual(taken);
    expect(result.refusal).toBe(refusal);
  });

  it('tells local files apart by name, size and modification time', () => {
    expect(localKey(file('a.txt'))).toBe(localKey(file('a.txt')));
    expect(localKey(file('a.txt'))).not.toBe(localKey(new File(['x'], 'a.txt', { lastModified: 2 })));
    expect(localKey(file('a.txt'))).not.toBe(localKey(new File(['xy'], 'a.txt', { lastModified: 1 })));
  });
});
