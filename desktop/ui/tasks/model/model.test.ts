import { describe, expect, it } from 'vitest';
import {
  badgeWord,
  boardWord,
  calendarGroup,
  calendarWord,
  chipWord,
  childrenByParent,
  completedExecutionUnits,
  dayPlanNumber,
  deletionConfirmation,
  displayStatus,
  executorName,
  fileReferences,
  inspectorOperation,
  planOverviews,
  priorityName,
  readConfig,
  readContext,
  runWord,
  setTime,
  shortCode,
  sortSiblings,
  taskPageButton,
  type TaskRecord,
} from '../index';

const task = (id: string, fields: Partial<TaskRecord> = {}): TaskRecord => ({ id, ...fields });

describe('status wordings', () => {
  it.each([
    ['backlog', '待启动', '待启动', '待启动', 'queued', '待启动'],
    ['queued', '已入队', '已入队', '已入队', 'queued', '已入队'],
    ['scheduled', '等待定时', '等待定时', '等待定时', 'queued', '等待定时'],
    ['running', '执行中', '进行中', '执行中', 'running', '执行中'],
    ['waiting', '等待输入', '等待输入', '暂停', 'paused', '暂停'],
    ['paused', '已暂停', '已暂停', '暂停', 'paused', '暂停'],
    ['done', '已完成', '已完成', '已完成', 'completed', '已完成'],
    ['done_warn', '完成，有告警', '成功但有告警', '已完成', 'completed', '已完成'],
    ['failed', '失败', '失败', '失败', 'failed', '失败'],
    ['cancelled', '已取消', '已取消', '失败', 'failed', '失败'],
    ['exploded', '待启动', '待启动', '待启动', 'queued', '待启动'],
  ])('%s', (status, board, badge, chip, group, calendar) => {
    expect([boardWord(status), badgeWord(status), chipWord(status), calendarGroup(status), calendarWord(status)]).toEqual([
      board,
      badge,
      chip,
      group,
      calendar,
    ]);
  });

  it.each([
    ['done', '完成'],
    ['done_warn', '完成（有告警）'],
    ['running', '进行中'],
  ])('run %s reads %s', (status, word) => expect(runWord(status)).toBe(word));

  it.each([
    [3, '紧急'],
    [2, '紧急'],
    [1, '高'],
    [0, '无优先级'],
    [undefined, '无优先级'],
  ])('priority %s', (priority, name) => expect(priorityName(priority)).toBe(name));

  it('display status follows the pause flag and defaults to backlog', () => {
    expect(displayStatus({ status: 'running', paused: true })).toBe('paused');
    expect(displayStatus({})).toBe('backlog');
  });
});

describe('executor name', () => {
  const agents = [{ id: 'a1', name: '写作助手' }, { id: 'a2', name: '' }];
  it.each([
    [task('p', { kind: 'plan' }), false, '由子任务助手执行'],
    [task('j', { agent_id: 'a1', subagent: { name: '子助理' } }), false, '子助理'],
    [task('j', { agent_id: 'a1' }), false, '写作助手'],
    [task('j', { agent_id: 'a2' }), false, '未指派'],
    [task('j', { agent_id: 'a2' }), true, 'QuillMar AI'],
    [task('j', { agent_id: 'gone' }), true, 'QuillMar AI'],
    [task('j'), false, '未指派'],
  ])('%#', (record, workbench, name) => expect(executorName(record, agents, workbench)).toBe(name));
});

describe('record readers', () => {
  it('treats the zero time as unset', () => {
    expect(setTime('0001-01-01T00:00:00Z')).toBeUndefined();
    expect(setTime('2024-05-01T10:00:00Z')).toBe('2024-05-01T10:00:00Z');
  });

  it('reads unreadable json as empty', () => {
    expect(readConfig({ config_json: '{broken' })).toEqual({ model: undefined, connectionIds: [] });
    expect(readConfig({ config_json: '{"model":"m1","connection_ids":["c1",2]}' })).toEqual({ model: 'm1', connectionIds: ['c1'] });
    expect(readContext({ context_json: '[1]' })).toEqual({ waitingQuestion: undefined, autoRetryCount: undefined });
    expect(readContext({ context_json: '{"waiting_question":"继续吗","subtask_auto_retry_count":2}' })).toEqual({
      waitingQuestion: '继续吗',
      autoRetryCount: 2,
    });
  });

  it.each([
    ['第1天', 1],
    [' 第12天 ', 12],
    ['第0天', undefined],
    ['第01天', undefined],
    ['第 1 天', undefined],
    ['day1', undefined],
  ])('day plan name %s', (name, number) => expect(dayPlanNumber(name)).toBe(number));

  it('lists distinct file references', () => {
    expect(fileReferences('见 file:a_1 与 file:b-2，再看 file:a_1')).toEqual(['a_1', 'b-2']);
  });
});

describe('short code', () => {
  it.each([
    ['', 'T-10'],
    ['a', `T-${(97 % 90) + 10}`],
    ['ab', `T-${((97 * 31 + 98) % 90) + 10}`],
  ])('%j', (id, code) => expect(shortCode(id)).toBe(code));

  it('wraps at 32 bits and stays in range', () => {
    const id = 'task-0f8e7d6c5b4a39281706f5e4d3c2b1a0';
    let h = 0n;
    for (const c of id) h = (h * 31n + BigInt(c.charCodeAt(0))) % 2n ** 32n;
    expect(shortCode(id)).toBe(`T-${Number(h % 90n) + 10}`);
  });
});

describe('sibling order', () => {
  it('sorts by sort_order, then queued_at as text, then id', () => {
    const list = [
      task('c', { sort_order: 1, queued_at: '2024-01-01' }),
      task('b', { sort_order: 0, queued_at: '2024-01-02' }),
      task('a', { sort_order: 0, queued_at: '2024-01-02' }),
      task('d', { sort_order: 0, queued_at: '2023-12-31T23:00:00+08:00' }),
    ];
    expect(sortSiblings(list).map((entry) => entry.id)).toEqual(['d', 'a', 'b', 'c']);
  });
});

describe('plan overview', () => {
  const overview = (tasks: TaskRecord[]) => planOverviews(tasks);

  it('counts leaves, dates and precedence', () => {
    const [plan] = overview([
      task('p', { kind: 'plan', status: 'running' }),
      task('d1', { kind: 'plan', parent_task_id: 'p' }),
      task('j1', { parent_task_id: 'd1', status: 'done', schedule_at: '2024-06-02T09:00:00' }),
      task('j2', { parent_task_id: 'd1', status: 'queued', schedule_at: '2024-06-01T09:00:00' }),
      task('j3', { parent_task_id: 'p', status: 'done_warn', schedule_at: '0001-01-01T00:00:00Z' }),
    ]);
    expect(plan.root.id).toBe('p');
    expect([plan.totalLeafCount, plan.completedLeafCount, plan.startAt, plan.endAt, plan.status]).toEqual([
      3,
      2,
      '2024-06-01T09:00:00',
      '2024-06-02T09:00:00',
      'running',
    ]);
  });

  it.each([
    [['running', 'waiting'], [false, true], 'paused'],
    [['running', 'waiting'], [false, false], 'waiting'],
    [['failed', 'running'], [false, false], 'running'],
    [['cancelled', 'queued'], [false, false], 'failed'],
    [['done', 'done_warn'], [false, false], 'done'],
    [['done', 'queued'], [false, false], 'queued'],
    [['scheduled', 'backlog'], [false, false], 'scheduled'],
    [['backlog', 'mystery'], [false, false], 'backlog'],
  ])('leaves %j paused %j → %s', (statuses, paused, status) => {
    const tasks = [
      task('p', { kind: 'plan', status: 'backlog' }),
      ...statuses.map((leaf, index) => task(`l${index}`, { parent_task_id: 'p', status: leaf, paused: paused[index] })),
    ];
    expect(overview(tasks)[0].status).toBe(status);
  });

  it('a plan with only plans below is done only when every node is done', () => {
    const nodes = (root: string) => [
      task('p', { kind: 'plan', status: root }),
      task('d', { kind: 'plan', parent_task_id: 'p', status: 'done' }),
    ];
    expect(overview(nodes('done'))[0]).toMatchObject({ totalLeafCount: 0, status: 'done' });
    expect(overview(nodes('queued'))[0].status).toBe('queued');
  });

  it('a missing parent makes a root; a mutual-parent pair gives none', () => {
    const tasks = [task('x', { parent_task_id: 'gone' }), task('m1', { parent_task_id: 'm2' }), task('m2', { parent_task_id: 'm1' })];
    expect(overview(tasks).map((plan) => plan.root.id)).toEqual(['x']);
  });

  it('stops at a cycle below a root', () => {
    const tasks = [task('r'), task('a', { parent_task_id: 'r' }), task('b', { parent_task_id: 'a' })];
    const children = childrenByParent(tasks);
    children.get('b')?.push(tasks[1]) ?? children.set('b', [tasks[1]]);
    expect(overview(tasks)[0].nodes.map((node) => node.id)).toEqual(['r', 'a', 'b']);
  });
});

describe('completed execution units', () => {
  it('groups dated jobs by root and day; all must be done with a finish time', () => {
    const tasks = [
      task('r2', { kind: 'plan' }),
      task('r1', { kind: 'plan' }),
      task('a', { parent_task_id: 'r1', status: 'done', schedule_at: '2024-06-01T09:00:00', finished_at: '2024-06-01T10:00:00Z' }),
      task('b', { parent_task_id: 'r1', status: 'done_warn', schedule_at: '2024-06-01T11:00:00', finished_at: '2024-06-01T12:00:00Z' }),
      task('c', { parent_task_id: 'r1', status: 'done', schedule_at: '2024-06-02T09:00:00', finished_at: '0001-01-01T00:00:00Z' }),
      task('d', { parent_task_id: 'r1', status: 'failed', schedule_at: '2024-06-03T09:00:00', finished_at: '2024-06-03T10:00:00Z' }),
      task('e', { parent_task_id: 'r2', status: 'done', schedule_at: '2024-05-31T09:00:00', finished_at: '2024-05-31T10:00:00Z' }),
      task('f', { parent_task_id: 'r2', kind: 'note', status: 'queued', schedule_at: '2024-05-31T09:00:00' }),
      task('g', { parent_task_id: 'r2', status: 'done', schedule_at: '2024-02-30T09:00:00', finished_at: '2024-02-30T10:00:00Z' }),
    ];
    expect(completedExecutionUnits(tasks)).toEqual([
      { rootId: 'r1', date: '2024-06-01', finishedAt: '2024-06-01T12:00:00Z', count: 2 },
      { rootId: 'r2', date: '2024-05-31', finishedAt: '2024-05-31T10:00:00Z', count: 1 },
    ]);
  });
});

describe('operations', () => {
  const kinds = ['job', 'plan', 'note'] as const;
  it.each([
    ['paused', ['resumeTree', 'resumeTree', undefined]],
    ['queued', ['cancel', 'pauseTree', undefined]],
    ['running', ['cancel', 'pauseTree', undefined]],
    ['waiting', ['cancel', 'pauseTree', undefined]],
    ['backlog', ['run', undefined, undefined]],
    ['scheduled', ['run', undefined, undefined]],
    ['done', ['retry', undefined, undefined]],
    ['done_warn', ['retry', undefined, undefined]],
    ['failed', ['retry', undefined, undefined]],
    ['cancelled', ['retry', undefined, undefined]],
  ])('inspector for %s', (status, expected) => {
    expect(kinds.map((kind) => inspectorOperation(task('t', { kind, status })))).toEqual(expected);
  });

  it.each([
    [{ status: 'running' }, true, '停止', 'pauseTree'],
    [{ status: 'waiting' }, false, '停止', 'cancel'],
    [{ status: 'failed', paused: true }, false, '恢复', 'resumeTree'],
    [{ status: 'paused' }, false, '恢复', 'run'],
    [{ status: 'scheduled' }, false, '运行', 'run'],
    [{ status: 'cancelled' }, false, '运行', 'retry'],
  ])('task page %j children %s', (fields, children, label, operation) => {
    expect(taskPageButton(task('t', fields), children)).toEqual({ label, operation });
  });

  it('offers no page button for plans and notes', () => {
    expect(taskPageButton(task('t', { kind: 'plan' }), true)).toBeUndefined();
    expect(taskPageButton(task('t', { kind: 'note' }), false)).toBeUndefined();
  });

  it.each([
    [task('t', { name: ' 写周报 ' }), false, '确定删除「写周报」吗?此操作不可恢复。'],
    [task('t', { input: '整理\n资料' }), true, '确定删除「整理\n资料」及其全部子任务吗?此操作不可恢复。'],
    [task('t', { name: '  ' }), false, '确定删除「未命名任务」吗?此操作不可恢复。'],
    [
      task('t', { name: '第3天', kind: 'plan', parent_task_id: 'p' }),
      true,
      '确定删除「第3天」及其全部子任务吗?此操作不可恢复。\n\n若删除的是硅基逐日计划，后续天数将接续最近保留的前一天；没有前一天时作为起点。后续原定时间保持不变，无法确认衔接关系时会提示处理。',
    ],
    [task('t', { name: '第3天', kind: 'plan' }), false, '确定删除「第3天」吗?此操作不可恢复。'],
  ])('deletion text %#', (record, children, message) => {
    expect(deletionConfirmation(record, children)).toEqual({ title: '删除任务', confirmLabel: '删除', message });
  });
});
