import { describe, expect, it } from 'vitest';
import { footerText, listedResources, pickKind } from './pickerRules';

describe('resource picker', () => {
  it.each([
    [{ name: 'a.PNG', mime: '' }, 'image'],
    [{ name: 'clip', mime: 'video/mp4' }, 'video'],
    [{ name: 'song.m4a', mime: '' }, 'audio'],
    [{ name: 'x.tgz', mime: '' }, 'archive'],
    [{ name: 'x.bin', mime: 'application/x-7z-compressed' }, 'archive'],
    [{ name: 'report.pdf', mime: 'application/pdf' }, 'document'],
    [{ name: 'noext', mime: '' }, 'document'],
  ])('%j is %s', (file, kind) => expect(pickKind(file)).toBe(kind));

  it('lists documents, archives and images, newest first, searched case-insensitively, bad records left out', () => {
    const records = [
      { id: 'old', name: 'Plan.docx', mime: '', created_at: '2026-01-01T00:00:00Z' },
      { id: 'new', name: 'plan.png', mime: 'image/png', created_at: '2026-03-01T00:00:00Z' },
      { id: 7, name: 'PLAN.zip', mime: '', created_at: '2026-02-01T00:00:00Z' },
      { id: 'v', name: 'plan.mp4', mime: 'video/mp4', created_at: '2026-04-01T00:00:00Z' },
      { id: 'a', name: 'plan.mp3', mime: '', created_at: '2026-04-01T00:00:00Z' },
      { id: 'undated', name: 'plan.txt', mime: 'text/plain' },
      { name: 'no id.txt' },
      null,
      { id: 'other', name: 'notes.txt', mime: 'text/plain', created_at: '2026-05-01T00:00:00Z' },
    ];
    expect(listedResources(records, ' PLAN ').map((f) => f.id)).toEqual(['new', '7', 'old', 'undated']);
    expect(listedResources({ files: records }, '').map((f) => f.id)).toEqual(['other', 'new', '7', 'old', 'undated']);
    expect(listedResources('not a list', '')).toEqual([]);
    expect(listedResources(records, 'plan', ['image', 'video', 'document']).map((f) => f.id)).toEqual(['v', 'new', 'old', 'undated']);
  });

  it.each([
    [[], '已选择 0 个文件'],
    [[{ name: 'a.png', mime: '' }, { name: 'b.pdf', mime: '' }, { name: 'c.zip', mime: '' }], '已选择 3 个文件（图片 1 · 视频 0 · 文件 2）'],
  ])('footer for %j', (chosen, text) => expect(footerText(chosen)).toBe(text));
});
