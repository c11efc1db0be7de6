import { describe, expect, it } from 'vitest';
import { planOverviews } from '../model/planOverview';
import type { TaskRecord } from '../model/record';
import { monthGrid } from './dates';
import { dayBlocks, initialScroll } from './dayView';
import { executionTasks, pendingPlans } from './dayTasks';
import {
  assignLanes,
  chooseTier,
  dayCounts,
  dayEntries,
  dayLabel,
  layoutMonth,
  planRow,
  plansOnDay,
  rowCapacity,
  type CalendarPlan,
} from './layout';
import { pickerPlace, previewPlace } from './placement';
import { dateTimeOrEmpty, dateTimeTrigger, dateTrigger, isSelectable, sundayGrid } from './pickers/pickerValues';

const plan = (id: string, dates: string[], status = 'running', extra: Partial<CalendarPlan> = {}): CalendarPlan => ({
  id,
  name: `计划${id}`,
  status,
  sub_plans: dates.map((date) => ({ expected_execution_at: `${date}T09:00:00`, parent_task_id: id, status })),
  ...extra,
});

describe('month grid and entries', () => {
  it('starts on the Monday on or before the first, six weeks', () => {
    const grid = monthGrid('2024-06');
    expect([grid.length, grid[0], grid[41]]).toEqual([42, '2024-05-27', '2024-07-07']);
  });

  it('keeps only the month entries, slicing dates and clocks without zone conversion', () => {
    const entries = dayEntries(
      [
        { id: 'p', sub_plans: [{ expected_execution_at: '2024-06-03T07:15:00Z', status: 'done' }, { expected_execution_at: '2024-07-01T07:15:00' }] },
      ],
      '2024-06',
    );
    expect(entries).toMatchObject([{ id: 'p-2024-06-03T07:15:00Z', planId: 'p', name: '未命名任务', date: '2024-06-03', time: '07:15' }]);
    expect(dayCounts(entries).get('p')).toEqual({ done: 1, total: 1 });
  });
});

describe('week segments and lanes', () => {
  it('a plan across the month end draws only its own days, without a continuing mark', () => {
    const entries = dayEntries([plan('x', ['2024-06-29', '2024-06-30', '2024-07-01'])], '2024-06');
    const weeks = layoutMonth('2024-06', entries);
    const segment = weeks[4].segments[0];
    expect([segment.first, segment.last, segment.continuesBefore, segment.continuesAfter]).toEqual([5, 6, false, false]);
    expect(weeks[5].segments).toEqual([]);
  });

  it('continuing segments carry the flags across the week boundary', () => {
    const weeks = layoutMonth('2024-06', dayEntries([plan('x', ['2024-06-09', '2024-06-10'])], '2024-06'));
    expect([weeks[1].segments[0].continuesAfter, weeks[2].segments[0].continuesBefore]).toEqual([true, true]);
  });

  it('orders continuing plans by their previous lanes before longer ones', () => {
    const previous = new Map([['b', 0], ['a', 1]]);
    const base = { name: '', planStatus: 'running', days: [], continuesAfter: false };
    const lanes = assignLanes(
      [
        { ...base, planId: 'a', first: 0, last: 6, continuesBefore: true },
        { ...base, planId: 'b', first: 0, last: 1, continuesBefore: true },
        { ...base, planId: 'c', first: 2, last: 3, continuesBefore: false },
      ],
      previous,
    );
    expect(lanes.map((segment) => [segment.planId, segment.lane])).toEqual([['b', 0], ['a', 1], ['c', 0]]);
  });

  it('five overlapping plans with room for four show +1 on the fifth plan days', () => {
    const days = ['2024-06-04', '2024-06-05', '2024-06-06'];
    const plans = ['a', 'b', 'c', 'd'].map((id) => plan(id, days)).concat(plan('e', ['2024-06-05', '2024-06-06']));
    const [week] = layoutMonth('2024-06', dayEntries(plans, '2024-06')).slice(1, 2);
    const row = planRow(week, 4 * 19 + 2);
    expect([week.laneCount, row.visible, row.hidden]).toEqual([5, 4, [0, 0, 1, 1, 0, 0, 0]]);
    expect(plansOnDay(week, 2).map((segment) => segment.planId)).toEqual(['a', 'b', 'c', 'd', 'e']);
  });

  it.each([
    [undefined, 4],
    [0, 1],
    [40, 2],
    [78, 4],
    [97, 5],
  ])('capacity of height %s is %s', (height, lanes) => expect(rowCapacity(height)).toBe(lanes));

  it.each([
    [1, 200, 1],
    [1, 30, 3],
    [2, 70, 3],
    [2, 80, 2],
    [3, 60, 4],
    [4, 50, 4],
    [6, 500, 4],
  ])('%s lanes in %s px use tier %s', (visible, height, tier) => expect(chooseTier(visible, height).tier).toBe(tier));

  it('labels days by their place among the plan dates', () => {
    const calendarPlan = plan('p', ['2024-06-05', '2024-06-03', '2024-06-05']);
    expect([dayLabel(calendarPlan, '2024-06-05'), dayLabel(calendarPlan, '2024-06-04')]).toEqual(['第2天', '当天任务']);
  });
});

describe('execution tasks of a day', () => {
  const tree: TaskRecord[] = [
    { id: 'p', kind: 'plan' },
    { id: 'd1', kind: 'plan', parent_task_id: 'p', name: '第1天', sort_order: 1 },
    { id: 'd2', kind: 'plan', parent_task_id: 'p', name: '第 2 天', sort_order: 2 },
    { id: 'j1', parent_task_id: 'd1', name: '  写  大纲 ', status: 'done', schedule_at: '2024-06-03T09:00' },
    { id: 'n1', parent_task_id: 'd1', kind: 'note' },
    { id: 'j2', parent_task_id: 'd2', name: '发布', schedule_at: '2024-06-04T09:00', paused: true },
    { id: 'j3', parent_task_id: 'd2', name: '复盘' },
  ];

  it('uses the sub-plans parents of that day', () => {
    const calendarPlan: CalendarPlan = { id: 'p', sub_plans: [{ expected_execution_at: '2024-06-03T09:00', parent_task_id: 'd1' }] };
    expect(executionTasks(calendarPlan, '2024-06-03', tree)).toEqual([{ id: 'j1', title: '写 大纲', status: 'done' }]);
  });

  it('falls back to the root children holding a task dated that day', () => {
    const calendarPlan: CalendarPlan = { id: 'p', sub_plans: [{ expected_execution_at: '2024-06-04T09:00', parent_task_id: 'p' }] };
    expect(executionTasks(calendarPlan, '2024-06-04', tree).map((task) => [task.id, task.status])).toEqual([
      ['j2', 'paused'],
      ['j3', 'backlog'],
    ]);
  });

  it('falls back to the child named after the day', () => {
    const undated = tree.map((task) => ({ ...task, schedule_at: undefined }));
    const calendarPlan = plan('p', ['2024-06-03', '2024-06-04']);
    expect(executionTasks(calendarPlan, '2024-06-04', undated).map((task) => task.id)).toEqual(['j2', 'j3']);
  });
});

describe('pending panel', () => {
  it('lists plans not on the calendar without a timed once-rule', () => {
    const tasks: TaskRecord[] = [
      { id: 'on', kind: 'plan' },
      { id: 'free', kind: 'plan' },
      { id: 'timed', kind: 'plan' },
      { id: 'leaf', parent_task_id: 'timed', automation_mode: 'schedule_once', schedule_at: '2024-06-09T10:00' },
      { id: 'solo', automation_mode: 'schedule_once', schedule_at: '2024-06-09T10:00' },
      { id: 'loose', automation_mode: 'schedule_once' },
    ];
    const pending = pendingPlans(planOverviews(tasks), [plan('on', ['2024-06-01'])]);
    expect(pending.map((overview) => overview.root.id)).toEqual(['free', 'loose']);
  });
});

describe('day view', () => {
  const entries = dayEntries(
    [
      { id: 'a', name: 'A', sub_plans: [{ expected_execution_at: '2024-06-03T07:15:00+08:00' }] },
      { id: 'z', name: 'Z', sub_plans: [{ expected_execution_at: '2024-06-03T07:15:00Z' }] },
      {
        id: 'b',
        name: 'B',
        sub_plans: [
          {
            expected_execution_at: '2024-06-03T12:00:00',
            actual_started_at: '2024-06-03T09:00:00',
            actual_finished_at: '2024-06-03T11:30:00',
          },
        ],
      },
      {
        id: 'c',
        sub_plans: [
          { expected_execution_at: '2024-06-03T10:00:00', actual_started_at: '2024-06-02T23:00:00', actual_finished_at: '2024-06-03T01:00:00' },
        ],
      },
    ],
    '2024-06',
  );

  it('places 30-minute blocks at the written clock, actual spans when both lie on the date', () => {
    const blocks = dayBlocks(entries, '2024-06-03');
    expect(blocks.map((block) => [block.entry.calendarPlanId, block.start, block.end, block.lane, block.lanes, block.height, block.form])).toEqual([
      ['a', 435, 465, 0, 2, 28, 'line'],
      ['z', 435, 465, 1, 2, 28, 'line'],
      ['b', 540, 690, 0, 2, 156, 'full'],
      ['c', 600, 630, 1, 2, 28, 'line'],
    ]);
    expect(blocks[0].top).toBe(8 + 7.25 * 64);
    expect(initialScroll(blocks)).toBe(7 * 64);
    expect(initialScroll([])).toBe(8 * 64);
  });
});

describe('placement', () => {
  it.each([
    [{ centerX: 20, top: 100, bottom: 120 }, { width: 800, height: 600 }, 2, { left: 12, top: 128, width: 288, above: false }],
    [{ centerX: 790, top: 100, bottom: 120 }, { width: 800, height: 600 }, 2, { left: 500, top: 128, width: 288, above: false }],
    [{ centerX: 400, top: 400, bottom: 420 }, { width: 800, height: 600 }, 9, { left: 256, top: 400 - 8 - 328, width: 288, above: true }],
    [{ centerX: 100, top: 10, bottom: 20 }, { width: 200, height: 600 }, 0, { left: 12, top: 28, width: 176, above: false }],
  ])('preview %#', (mark, calendar, count, place) => expect(previewPlace(mark, calendar, count)).toEqual(place));

  it.each([
    [{ left: 10, top: 100, bottom: 130, width: 100 }, { width: 1000, height: 800 }, false, undefined, { left: 12, top: 136, width: 296 }],
    [{ left: 900, top: 700, bottom: 730, width: 100 }, { width: 1000, height: 800 }, true, undefined, { left: 568, top: 194, width: 420 }],
    [{ left: 0, top: 300, bottom: 330, width: 100 }, { width: 200, height: 800 }, true, 400, { left: 12, top: 336, width: 240 }],
  ])('picker %#', (trigger, window_, withTime, measured, place) => expect(pickerPlace(trigger, window_, withTime, measured)).toEqual(place));
});

describe('pickers', () => {
  it.each([
    ['2024-02-29T10:00', '2024/02/29 10:00'],
    ['2024-02-30T10:00', '请选择日期和时间'],
    ['2023-02-29T10:00', '请选择日期和时间'],
    ['2024-05-01T24:00', '请选择日期和时间'],
    ['2024-05-01T10:60', '请选择日期和时间'],
    ['2024-05-01T10:00:00', '请选择日期和时间'],
  ])('date-time %s', (value, trigger) => {
    expect(dateTimeTrigger(value)).toBe(trigger);
    expect(dateTimeOrEmpty(value)).toBe(trigger.startsWith('请') ? '' : value);
  });

  it('date trigger and limits', () => {
    expect([dateTrigger('2024-06-03'), dateTrigger('', '起始日'), dateTrigger('2024-13-01')]).toEqual(['2024/06/03', '起始日', '请选择日期']);
    expect([isSelectable('2024-06-03', '2024-06-04'), isSelectable('2024-06-03', undefined, '2024-06-03')]).toEqual([false, true]);
  });

  it('starts the grid on the Sunday on or before the first', () => {
    const grid = sundayGrid(2024, 6);
    expect([grid.length, grid[0], grid[6]]).toEqual([42, '2024-05-26', '2024-06-01']);
  });
});
