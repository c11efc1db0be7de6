import { describe, expect, it } from 'vitest';
import { activityLines, childSummary, creatorLine, skillNames, subagentScopeWord, subagentStatusWord, todayChildren } from './pageModel';

describe('sub-assistant words', () => {
  it.each([
    ['active', '活跃'],
    ['archived', '已归档'],
    ['disabled', '已停用'],
    ['custom', 'custom'],
    [undefined, '未知'],
  ])('status %s', (status, word) => expect(subagentStatusWord(status)).toBe(word));

  it.each([
    ['plan_only', '计划专用'],
    ['reusable', '可复用'],
    ['team', 'team'],
    ['', '未标记'],
  ])('scope %s', (scope, word) => expect(subagentScopeWord(scope)).toBe(word));

  it.each([
    [['写作', ' 排版 '], ['写作', '排版']],
    ['["搜索","总结"]', ['搜索', '总结']],
    ['搜索, 总结，翻译', ['搜索', '总结', '翻译']],
    ['[broken', ['[broken']],
    [undefined, []],
  ])('skills %j', (skills, names) => expect(skillNames(skills)).toEqual(names));
});

describe('task page texts', () => {
  it('keeps the children scheduled on the browser today', () => {
    const now = new Date(2024, 5, 12, 10).getTime();
    const today = new Date(2024, 5, 12, 23, 30).toISOString();
    const tomorrow = new Date(2024, 5, 13, 0, 30).toISOString();
    expect(todayChildren([{ id: 'a', schedule_at: today }, { id: 'b', schedule_at: tomorrow }, { id: 'c' }], now).map((c) => c.id)).toEqual(['a']);
  });

  it.each([
    [[{ id: 'r1', handoff: '旧总结' }, { id: 'r2', error_msg: '超时', finished_at: '2024-06-02T01:00:00Z' }, { id: 'r3' }], {}, { text: '超时', error: true, time: '2024-06-02T01:00:00Z' }],
    [[{ id: 'r1', handoff: '交接' }], { result: '结果' }, { text: '交接', error: false, time: undefined }],
    [[{ id: 'r1' }], { result: '结果', updated_at: '2024-06-03T00:00:00Z' }, { text: '结果', error: false, time: '2024-06-03T00:00:00Z' }],
    [[], { error_msg: '坏了' }, { text: '坏了', error: true, time: undefined }],
  ])('summary %#', (runs, child, summary) => expect(childSummary({ id: 'c', ...child }, runs)).toEqual(summary));

  it('has no summary without any text', () => {
    expect(childSummary({ id: 'c' }, [{ id: 'r' }])).toBeUndefined();
  });

  it('writes the activity timeline', () => {
    const lines = activityLines(
      { id: 't', status: 'scheduled', queued_at: '', automation_mode: 'schedule', schedule_cron: '5 7 * * *' },
      3,
    );
    expect(lines).toEqual(['任务创建并入队 · —', '已产生 3 条执行记录', '等待定时 · 每天 07:05（北京时间（Asia/Shanghai））自动执行']);
    expect(activityLines({ id: 't', status: 'running', paused: true, paused_from_status: 'running' }, 0)).toEqual(['任务创建并入队 · —', '任务树已暂停 · 暂停前状态：进行中']);
    expect(creatorLine({ id: 't' }, { username: 'admin' })).toBe('admin 创建了任务 · —');
    expect(creatorLine({ id: 't' }, null)).toBe('我 创建了任务 · —');
  });
});
