import { describe, expect, it } from 'vitest';
import { planOverviews } from '../../model/planOverview';
import type { TaskRecord } from '../../model/record';
import { activityTime, barPercent, boardPlans, chartDays, chartScale, rangeStart } from './boardModel';

const now = new Date(2024, 5, 12, 15, 0); // 12 June 2024, 15:00 browser-local

describe('board activity', () => {
  it.each([
    ['done', { status: 'done', finished_at: '2024-06-10T02:00:00Z', updated_at: '2024-06-11T02:00:00Z' }, '2024-06-10T02:00:00Z'],
    ['failed falls back to update', { status: 'failed', finished_at: '0001-01-01T00:00:00Z', updated_at: '2024-06-11T02:00:00Z' }, '2024-06-11T02:00:00Z'],
    ['running', { status: 'running', started_at: '2024-06-09T02:00:00Z' }, '2024-06-09T02:00:00Z'],
    ['scheduled', { status: 'scheduled', schedule_at: '2024-06-12T01:00:00Z', queued_at: '2024-06-01T00:00:00Z' }, '2024-06-12T01:00:00Z'],
    ['queued', { status: 'queued', queued_at: '2024-06-08T00:00:00Z', updated_at: '2024-06-09T00:00:00Z' }, '2024-06-08T00:00:00Z'],
    ['waiting', { status: 'waiting', queued_at: '2024-06-08T00:00:00Z', updated_at: '2024-06-09T00:00:00Z' }, '2024-06-09T00:00:00Z'],
  ])('%s', (_name, fields, expected) => {
    const [overview] = planOverviews([{ id: 'p', kind: 'job', ...fields } as TaskRecord]);
    expect(activityTime(overview)).toBe(Date.parse(expected));
  });

  it('counts only tree tasks in the plan status group, latest wins', () => {
    const [overview] = planOverviews([
      { id: 'p', kind: 'plan', status: 'scheduled', schedule_at: '2024-06-01T00:00:00Z' },
      { id: 'a', parent_task_id: 'p', status: 'scheduled', schedule_at: '2024-06-11T00:00:00Z' },
      { id: 'b', parent_task_id: 'p', status: 'backlog', queued_at: '2024-06-12T00:00:00Z' },
    ]);
    expect(activityTime(overview)).toBe(Date.parse('2024-06-11T00:00:00Z'));
  });

  it('puts plans into columns when their time is inside the range', () => {
    const tasks: TaskRecord[] = [
      { id: 'fresh', status: 'done', finished_at: new Date(2024, 5, 6, 0, 30).toISOString() },
      { id: 'old', status: 'done', finished_at: new Date(2024, 5, 5, 23, 30).toISOString() },
      { id: 'run', status: 'running', started_at: new Date(2024, 5, 12, 9).toISOString() },
    ];
    const week = boardPlans(planOverviews(tasks), 'week', now);
    expect([week.get('completed')!.map((p) => p.root.id), week.get('running')!.map((p) => p.root.id)]).toEqual([['fresh'], ['run']]);
    expect(boardPlans(planOverviews(tasks), 'month', now).get('completed')!.map((p) => p.root.id)).toEqual(['fresh', 'old']);
    expect(rangeStart('week', now)).toBe(new Date(2024, 5, 6).getTime());
  });
});

describe('completion chart', () => {
  it('buckets by browser-local date with M-D labels', () => {
    const days = chartDays([new Date(2024, 5, 12, 0, 10).getTime(), new Date(2024, 5, 11, 23, 50).getTime(), new Date(2024, 5, 12, 9).getTime()], 'week', now);
    expect(days.map((day) => `${day.label}:${day.count}${day.today ? '*' : ''}`)).toEqual(['6-6:0', '6-7:0', '6-8:0', '6-9:0', '6-10:0', '6-11:1', '6-12:2*']);
    expect(chartDays([], 'month', now)).toHaveLength(12);
  });

  it.each([
    [[0, 1], 4],
    [[5], 6],
    [[6, 2], 6],
    [[7], 8],
  ])('scale of %j is %s', (counts, scale) => expect(chartScale(counts)).toBe(scale));

  it.each([
    [0, 4, 0],
    [1, 20, 8],
    [2, 4, 50],
  ])('bar of %s over %s is %s %%', (count, scale, percent) => expect(barPercent(count, scale)).toBe(percent));
});
