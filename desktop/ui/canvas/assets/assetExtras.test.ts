import { describe, expect, it } from 'vitest';
import { keptCover, moveExtras, parseExtras, setExtras } from './assetExtras';

describe('asset notes and covers', () => {
  it.each([
    ['https://example.test/a.png', 'https://example.test/a.png'],
    [' data:image/png;base64,AA ', 'data:image/png;base64,AA'],
    ['http://127.0.0.1:8080/api/files/f1/poster?token=secret', ''],
    ['/relay/x/api/files/f1/raw', ''],
    ['', ''],
    [42, ''],
  ])('cover %j is kept as %j', (url, kept) => expect(keptCover(url)).toBe(kept));

  it.each([
    ['{broken', {}],
    ['[1]', {}],
    [{ a: { note: ' n ', coverUrl: 'x/api/files/a/raw' }, b: { note: '' }, c: 'junk' }, { a: { note: 'n' } }],
  ])('parses %j', (value, map) => expect(parseExtras(value)).toEqual(map));

  it('merges only the named fields, drops empty entries and moves with the id', () => {
    let map = setExtras({}, 'a', { note: 'n', coverUrl: 'c' });
    map = setExtras(map, 'a', { note: undefined, coverUrl: '' });
    expect(map).toEqual({ a: { note: 'n' } });
    expect(setExtras(map, 'a', { note: '' })).toEqual({});
    expect(moveExtras(map, 'a', 'b')).toEqual({ b: { note: 'n' } });
  });
});
