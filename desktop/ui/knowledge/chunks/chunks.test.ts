import { describe, expect, it } from 'vitest';
import { hasTextPreview, isParsed, readChunkReply, shownText, toggleVisible, visibleChunks } from './chunkView';

const reply = readChunkReply({
  status: 'success',
  chunks: [
    { index: 0, content: 'Alpha report' },
    { index: 1, content: 'beta REPORT', enabled: false, tags: ['x'] },
    { index: 2, content: 'gamma', enabled: false },
    { index: 3, content: 'delta report', enabled: true, tags: null },
    { content: 'no index' },
  ],
});

describe('chunk viewer', () => {
  it('missing enabled is true, missing tags are none, records without an index are left out', () => {
    expect(reply.chunks.map((c) => [c.index, c.enabled, c.tags])).toEqual([
      [0, true, []], [1, false, ['x']], [2, false, []], [3, true, []],
    ]);
    expect(readChunkReply(null)).toEqual({ status: '', chunks: [] });
  });

  it.each([
    ['success', 1, true], ['success', 0, false], ['processing', 3, false], ['', 2, false],
  ])('status %s with %d chunks parsed: %s', (status, count, parsed) =>
    expect(isParsed(status, reply.chunks.slice(0, count))).toBe(parsed));

  it.each([
    ['all', '', [0, 1, 2, 3]],
    ['enabled', '', [0, 3]],
    ['disabled', ' report ', [1]],
    ['all', 'REPORT', [0, 1, 3]],
    ['enabled', 'zzz', []],
  ] as const)('filter %s, search %j → %j', (filter, search, indexes) =>
    expect(visibleChunks(reply.chunks, filter, search).map((c) => c.index)).toEqual(indexes));

  it('cut display keeps 220 characters and adds an ellipsis only when longer', () => {
    const long = '字'.repeat(221);
    expect(shownText(long, false)).toBe(`${'字'.repeat(220)}…`);
    expect(shownText('字'.repeat(220), false)).toBe('字'.repeat(220));
    expect(shownText(long, true)).toBe(long);
  });

  it('select all acts on the visible chunks only, and clears them when all are selected', () => {
    const visible = visibleChunks(reply.chunks, 'disabled', 'report');
    const selected = toggleVisible(new Set([0]), visible);
    expect([...selected].sort()).toEqual([0, 1]);
    expect([...toggleVisible(selected, visible)]).toEqual([0]);
  });

  it.each([
    [{ name: 'a.TXT' }, true], [{ name: 'p.html' }, true], [{ name: 'x.bin', mime: 'text/csv' }, true],
    [{ name: 'b.pdf', mime: 'application/pdf' }, false], [{ name: 'c.docx' }, false],
  ])('%j has a text preview: %s', (file, preview) => expect(hasTextPreview({ id: '1', ...file })).toBe(preview));
});
