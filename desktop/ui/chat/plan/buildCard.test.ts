import { describe, expect, it } from 'vitest';
import type { TaskRecord } from '../../tasks';
import { buildPlanCard, isDocked, kicker, laterLine, planRootOf, progressText, scheduleText, statusLine, type PlanCard } from './buildCard';

const NOW = Date.parse('2026-05-01T10:00:00+08:00');
const root: TaskRecord = { id: 'root', name: ' 五一促销 ', kind: 'plan', status: 'running', topic_id: 'T', queued_at: '2026-05-01T01:00:00Z' };
const day = (n: number, schedule_at?: string): TaskRecord => ({ id: `d${n}`, name: `第${n}天`, kind: 'plan', parent_task_id: 'root', sort_order: n, schedule_at });
const leaf = (id: string, parent: string, status: string, over: Partial<TaskRecord> = {}): TaskRecord => ({ id, name: id, parent_task_id: parent, status, sort_order: Number(id.replace(/\D/g, '')) || 0, ...over });

const card = (tasks: TaskRecord[], top: TaskRecord = root) => buildPlanCard(top, tasks, NOW) as PlanCard;

describe('plan card builder', () => {
  it('day 1 done: day 2 is current and later holds day 3 alone', () => {
    const c = card([day(1), day(2, '2026-05-02T01:30:00Z'), day(3, '2026-05-03T01:00:00Z'), leaf('a1', 'd1', 'done'), leaf('a2', 'd1', 'done_warn'), leaf('b1', 'd2', 'running'), leaf('b2', 'd2', 'queued'), leaf('c1', 'd3', 'scheduled')]);
    expect(c.dayNumber).toBe(2);
    expect(c.steps.map((s) => [s.id, s.state])).toEqual([['b1', 'running'], ['b2', 'pending']]);
    expect(c.later).toEqual([{ name: '第3天', start: '5/3 09:00', count: 1, items: ['c1'] }]);
    expect(c.nextStepId).toBe('b2');
    expect(kicker(c)).toBe('第2天 · 进行中');
    expect(statusLine(c)).toBe('2 步里第 1 步进行中');
    expect(c.title).toBe('五一促销');
  });

  it('four later days: one next-day entry and one span', () => {
    const days = [1, 2, 3, 4, 5].map((n) => day(n, n === 2 ? '2026-05-02T01:30:00Z' : undefined));
    const leaves = [leaf('a1', 'd1', 'running'), leaf('b1', 'd2', 'queued'), leaf('b2', 'd2', 'queued'), leaf('c1', 'd3', 'queued'), leaf('e1', 'd5', 'queued'), leaf('e2', 'd5', 'queued')];
    const c = card([...days, ...leaves]);
    expect(c.later).toEqual([
      { name: '第2天', start: '明天 09:30', count: 2, items: ['b1', 'b2'] },
      { name: '第3—5天', start: '', count: 3, items: ['第3天 · 1 项', '第4天 · 0 项', '第5天 · 2 项'] },
    ]);
    expect(c.later.map(laterLine)).toEqual(['第2天 · 明天 09:30 · 2 项', '第3—5天 · 3 项']);
  });

  it('all days done: the last day is current', () => {
    const c = card([day(1), day(2), leaf('a1', 'd1', 'done'), leaf('b1', 'd2', 'done')]);
    expect([c.dayNumber, c.phase, statusLine(c)]).toEqual([2, 'done', '整个计划已完成']);
  });

  it('without days the steps are the tasks under the root, child plans expanded', () => {
    const c = card([leaf('s1', 'root', 'done'), { ...leaf('p2', 'root', 'queued'), kind: 'plan' }, leaf('s3', 'p2', 'failed', { error_msg: '余额不足' }), leaf('s4', 'root', 'cancelled')]);
    expect(c.steps.map((s) => s.id)).toEqual(['s1', 's3', 's4']);
    expect([c.dayNumber, c.phase, kicker(c), statusLine(c)]).toEqual([0, 'failed', '今天 · 有步骤失败', '「s3」没做成，可以重试']);
    expect(c.steps[1].error).toBe('余额不足');
  });

  it('reads a step from its record', () => {
    const task = leaf('x', 'root', 'running', {
      name: '',
      input: `  ${'长'.repeat(30)}😀${'字'.repeat(20)}\n第二行`,
      subagent: { name: '设计师' },
      result: '见 file:f1 和 file:f2，再看 file:f1',
      context_json: JSON.stringify({ subtask_auto_retry_count: 2, waiting_question: '选哪个？' }),
    });
    expect(card([task]).steps[0]).toEqual({ id: 'x', name: `${'长'.repeat(30)}😀${'字'.repeat(9)}`, agent: '设计师', state: 'running', files: ['f1', 'f2'], retryCount: 2, error: '', waitingQuestion: '选哪个？' });
    expect(card([{ ...task, context_json: '{' }]).steps[0].retryCount).toBe(0);
  });

  it.each([
    ['a paused root', { ...root, paused: true }, [leaf('a', 'root', 'running')], 'paused', '已暂停，后面几天的定时也一起停住了'],
    ['a paused descendant', root, [leaf('a', 'root', 'running'), leaf('b', 'root', 'queued', { paused: true })], 'paused', '已暂停，后面几天的定时也一起停住了'],
    ['waiting and running', root, [leaf('a', 'root', 'running'), leaf('b', 'root', 'waiting'), leaf('c', 'root', 'failed')], 'waiting', '「b」需要你定，我先去做「a」'],
    ['waiting alone', root, [leaf('b', 'root', 'waiting'), leaf('c', 'root', 'failed')], 'waiting', '「b」需要你定，回复后我继续'],
    ['running over failed', root, [leaf('a', 'root', 'running'), leaf('c', 'root', 'failed')], 'running', '「c」没做成，可以重试'],
    ['done or cancelled', root, [leaf('a', 'root', 'done_warn'), leaf('c', 'root', 'cancelled')], 'done', '整个计划已完成'],
    ['nothing started', root, [leaf('a', 'root', 'queued'), leaf('b', 'root', 'scheduled')], 'idle', '共 2 步，到点自动开始'],
  ])('phase and line: %s', (_name, top, tasks, phase, line) => {
    const c = card(tasks, top);
    expect([c.phase, statusLine(c)]).toEqual([phase, line]);
  });

  it('a finished day with a cancelled step names the next day by its start, else by its name', () => {
    const tasks = (start?: string) => [day(1), day(2, start), leaf('a1', 'd1', 'done'), leaf('a2', 'd1', 'cancelled'), leaf('b1', 'd2', 'queued')];
    expect(statusLine(card(tasks('2026-05-02T01:30:00Z')))).toBe('今天的 2 步都完成了，明天 09:30 开始第2天');
    expect(statusLine(card(tasks()))).toBe('今天的 2 步都完成了，接下来是第2天');
    expect(kicker(card(tasks()))).toBe('第1天 · 已完成');
  });

  it('next step: the first pending or scheduled after the running one', () => {
    expect(card([leaf('a1', 'root', 'pending'), leaf('a2', 'root', 'running'), leaf('a3', 'root', 'done'), leaf('a4', 'root', 'scheduled')]).nextStepId).toBe('a4');
    expect(card([leaf('a1', 'root', 'queued')]).nextStepId).toBeUndefined();
  });

  it('no card when the current day has no steps', () => {
    expect(buildPlanCard(root, [day(1)], NOW)).toBeUndefined();
    expect(buildPlanCard(root, [], NOW)).toBeUndefined();
  });
});

describe('plan texts', () => {
  it.each([
    ['2026-05-01T12:05:00Z', '今天 20:05'],
    ['2026-05-01T16:30:00Z', '明天 00:30'],
    ['2026-04-30T15:59:00Z', '4/30 23:59'],
    ['2026-05-12T01:00:00+08:00', '5/12 01:00'],
    ['0001-01-01T00:00:00Z', ''],
    ['later', ''],
    [undefined, ''],
  ])('schedule %s → %s', (value, text) => {
    expect(scheduleText(value, NOW)).toBe(text);
  });

  it.each([
    ['tool: video_generate', '正在生成视频'],
    ['tool: image_generate', '正在生成图片'],
    ['tool: web_search', '正在查资料'],
    ['tool: web_fetch', '正在读网页'],
    ['tool: sheet_write', '正在调用 sheet_write'],
    ['thinking', '正在想下一步'],
    ['model responded', '正在整理结果'],
    ['other', '正在处理'],
    [undefined, '正在处理'],
  ])('progress %s → %s', (line, text) => {
    expect(progressText(line)).toBe(text);
  });

  it('docks once a user wrote after the plan was queued', () => {
    const at = (createdAt: string, role = 'user') => ({ role, createdAt });
    expect(isDocked(root, [at('2026-05-01T00:59:00Z'), at('2026-05-01T02:00:00Z', 'assistant')])).toBe(false);
    expect(isDocked(root, [at('2026-05-01T01:00:01Z')])).toBe(true);
    expect(isDocked({ ...root, queued_at: '0001-01-01T00:00:00Z' }, [at('2026-05-01T01:00:01Z')])).toBe(false);
  });

  it('the root is the newest plan of the topic without a parent', () => {
    const tasks = [root, { ...root, id: 'newer', queued_at: '2026-05-01T02:00:00Z' }, { ...root, id: 'other', topic_id: 'X', queued_at: '2027-01-01T00:00:00Z' }, { ...root, id: 'child', parent_task_id: 'root', queued_at: '2027-01-01T00:00:00Z' }, { ...root, id: 'job', kind: 'job', queued_at: '2027-01-01T00:00:00Z' }];
    expect(planRootOf(tasks, 'T')?.id).toBe('newer');
    expect(planRootOf(tasks, 'none')).toBeUndefined();
  });
});
