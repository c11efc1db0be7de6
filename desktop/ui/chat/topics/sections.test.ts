import { afterAll, describe, expect, it } from 'vitest';
import { groupSessions, readCollapsed, rowTimeText, sectionOf, type SessionRow } from './sections';

// Calendar days are local ones: pin the zone so they are UTC days here.
const zone = process.env.TZ;
process.env.TZ = 'UTC';
afterAll(() => {
  process.env.TZ = zone;
});
const now = Date.parse('2026-03-10T08:00:00Z');

describe('topic sections', () => {
  it.each([
    ['channel before all', { entry_key: 'channel:weixin', awaiting_input: true }, 'pinned'],
    ['awaiting before pinned', { awaiting_input: true, pinned: true }, 'awaiting'],
    ['pinned', { pinned: true, updated_at: '2020-01-01T00:00:00Z' }, 'pinned'],
    ['today', { updated_at: '2026-03-10T00:00:00Z' }, 'today'],
    ['future counts as today', { updated_at: '2026-03-11T00:00:00Z' }, 'today'],
    ['yesterday at 23:59', { updated_at: '2026-03-09T23:59:00Z' }, 'yesterday'],
    ['yesterday just after midnight', { updated_at: '2026-03-09T00:00:01Z' }, 'yesterday'],
    ['two days ago', { updated_at: '2026-03-08T23:59:59Z' }, 'earlier'],
    ['no time', {}, 'earlier'],
    ['bad time', { updated_at: 'soon' }, 'earlier'],
  ] as const)('%s', (_, row, key) => {
    expect(sectionOf({ id: 'x', ...row } as SessionRow, now)).toBe(key);
  });

  it('keeps the list order, channel sessions first, empty sections out', () => {
    const rows: SessionRow[] = [
      { id: 'p1', pinned: true },
      { id: 't1', updated_at: '2026-03-10T01:00:00Z' },
      { id: 'c1', entry_key: 'channel:wechat' },
      { id: 't2', updated_at: '2026-03-10T02:00:00Z' },
    ];
    expect(groupSessions(rows, now).map((s) => [s.key, s.sessions.map((r) => r.id)])).toEqual([
      ['pinned', ['c1', 'p1']],
      ['today', ['t1', 't2']],
    ]);
  });

  it.each([
    ['2026-03-10T07:05:00Z', '07:05'],
    ['2026-03-09T23:59:00Z', '23:59'],
    ['2026-03-08T10:00:00Z', '3/8'],
    ['2025-12-31T10:00:00Z', '2025/12/31'],
    [undefined, ''],
  ])('time of %s is %s', (value, text) => {
    expect(rowTimeText(value, now)).toBe(text);
  });

  it.each([
    [null, []],
    ['not json', []],
    ['{"a":1}', []],
    ['["today","awaiting","bogus","earlier"]', ['today', 'earlier']],
  ])('collapsed set from %s', (raw, keys) => {
    expect([...readCollapsed(raw)]).toEqual(keys);
  });
});
