// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { previewAddress, replyErrorText, resolveAddress } from './address';
import { mimeOfName, previewKind, sizeText } from './kinds';

describe('preview kinds', () => {
  it.each([
    ['a.PNG', '', 'image'],
    ['photo.jpg', 'application/octet-stream', 'image'],
    ['x', 'image/heic', 'image'],
    ['song.opus', '', 'audio'],
    ['clip.m4v', '', 'video'],
    ['t.csv', '', 'spreadsheet'],
    ['t.txt', 'text/csv', 'spreadsheet'],
    ['b.xlsb', '', 'spreadsheet'],
    ['memo.doc', '', 'word'],
    ['x', 'application/vnd.openxmlformats-officedocument.wordprocessingml.document', 'word'],
    ['deck.ppt', '', 'presentation'],
    ['r', 'application/pdf', 'pdf'],
    ['README', 'text/plain', 'text'],
    ['a.yaml', '', 'text'],
    ['x', 'application/json; charset=utf-8', 'text'],
    ['page.html', '', 'text'],
    ['a.zip', '', 'other'],
    ['README', '', 'other'],
  ])('%s (%s) → %s', (name, mime, kind) => {
    expect(previewKind(name, mime)).toBe(kind);
  });

  it.each([
    ['a.jpg', 'image/jpeg'],
    ['a.OPUS', 'audio/ogg'],
    ['a.mkv', 'video/x-matroska'],
    ['a.svg', 'image/svg+xml'],
    ['a.txt', ''],
  ])('MIME of %s → %s', (name, mime) => {
    expect(mimeOfName(name)).toBe(mime);
  });

  it.each<[number | undefined, string]>([
    [undefined, ''],
    [0, '0 B'],
    [1023, '1023 B'],
    [1536, '1.5 KB'],
    [5 * 1024 * 1024, '5.0 MB'],
    [3 * 1024 ** 3, '3.0 GB'],
  ])('size %s → %s', (size, text) => {
    expect(sizeText(size)).toBe(text);
  });
});

describe('preview address', () => {
  const base = 'http://device.test:8080/base';
  it.each([
    ['https://cdn.test/a.png', 'https://cdn.test/a.png'],
    ['blob:http://app/x', 'blob:http://app/x'],
    ['data:text/plain,hi', 'data:text/plain,hi'],
    ['//cdn.test/a.png', 'http://cdn.test/a.png'],
    ['/api/relay/dev1/api/files/1/raw', 'http://device.test:8080/api/relay/dev1/api/files/1/raw'],
    ['/api/files/1/raw', 'http://device.test:8080/base/api/files/1/raw'],
    ['files/a.txt', 'http://device.test:8080/base/files/a.txt'],
  ])('%s → %s', (address, resolved) => {
    expect(resolveAddress(address, base, 'http://app.test')).toBe(resolved);
  });

  it('resolves against the page origin without a device base', () => {
    expect(resolveAddress('/api/files/1/raw', '', 'http://app.test')).toBe('http://app.test/api/files/1/raw');
  });

  it('never fetches a syncing library record by id', () => {
    expect(previewAddress({ name: 'a.pdf', fileId: 'f1', syncStatus: 'syncing' })).toBe('');
    expect(previewAddress({ name: 'a.pdf', fileId: 'f1', syncStatus: 'synced', url: '/files/a.pdf' })).toBe('/files/a.pdf');
    expect(previewAddress({ name: 'a.pdf', fileId: 'f1', requestUrl: ' https://x/a ' })).toBe('https://x/a');
    expect(previewAddress({ name: 'a.pdf', fileId: 'f1' })).toMatch(/\/api\/files\/f1\/raw$/);
  });

  it.each([
    [404, 'Not Found', '{"error":" ","message":"文件不存在"}', '文件不存在'],
    [500, 'Server Error', '{"detail":"坏了"}', '坏了'],
    [502, 'Bad Gateway', '<!DOCTYPE html><html>oops</html>', 'Bad Gateway'],
    [403, '', 'no access', 'no access'],
    [500, '', '', '请求失败（500）'],
  ])('error text of %d', (status, statusText, body, text) => {
    expect(replyErrorText(status, statusText, body)).toBe(text);
  });
});
