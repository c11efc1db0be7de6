import { describe, expect, it } from 'vitest';
import { barItems, hiddenMark, itemLabel, visibleItems, type BarItem, type Mark } from './employeeBar';

const agents = [
  { id: 'writer', name: '文案', tags: { category: 'digital-employee' } },
  { id: 'boss', name: '主管', role: 'master', tags: { category: 'digital-employee' } },
  { id: 'analyst', name: '分析' },
];

describe('employee bar items', () => {
  const sessions = [
    { id: 'w1', agent_id: 'writer', updated_at: '2026-01-02T00:00:00Z' },
    { id: 'w2', agent_id: 'writer', updated_at: '2026-01-03T00:00:00Z', awaiting_input: true },
    { id: 'b1', agent_id: 'boss', updated_at: '2026-01-05T00:00:00Z' },
    { id: 'a1', agent_id: 'analyst', updated_at: '2026-01-04T00:00:00Z', awaiting_input: true },
  ];

  it('puts the supervisor first, targets awaiting sessions and marks new ones', () => {
    const items = barItems(agents, sessions, 'a1', { b1: '2026-01-01T00:00:00Z' });
    expect(items.map((i) => [i.agent.id, i.target?.id, i.mark])).toEqual([
      ['boss', 'b1', 'new'],
      ['writer', 'w2', 'awaiting'],
      // its awaiting session is the active one: no mark, its default session
      ['analyst', 'a1', 'none'],
    ]);
  });

  it('an agent without sessions has no target', () => {
    expect(barItems(agents, [], null, {}).map((i) => i.target)).toEqual([undefined, undefined, undefined]);
  });
});

describe('employee bar fit', () => {
  const item = (id: string, mark: Mark): BarItem => ({ agent: { id }, target: undefined, mark });
  const items = [item('a', 'none'), item('b', 'none'), item('c', 'new'), item('d', 'awaiting'), item('e', 'none')];
  const widths = [50, 50, 50, 50, 50];

  it.each([
    ['all fit', 50 * 5 + 4 * 4, null, [0, 1, 2, 3, 4]],
    ['first, then by urgency', 210, null, [0, 2, 3]],
    ['one fewer when the next one misses by a pixel', 201, null, [0, 3]],
    ['first, active, then by urgency', 210, 'e', [0, 3, 4]],
    ['only the first when nothing else fits', 60, 'e', [0]],
  ])('%s', (_, available, active, shown) => {
    expect(visibleItems(items, widths, available as number, 40, active as string | null)).toEqual(shown);
  });

  it('the more button carries the most urgent hidden mark', () => {
    expect(hiddenMark(items, [0, 1])).toBe('awaiting');
    expect(hiddenMark(items, [0, 3])).toBe('new');
    expect(hiddenMark(items, [0, 2, 3])).toBe('none');
  });

  it.each([
    ['awaiting', '文案，在等你回答'],
    ['new', '文案，有新消息'],
    ['none', '文案'],
  ] as const)('label %s', (mark, label) => expect(itemLabel('文案', mark)).toBe(label));
});
