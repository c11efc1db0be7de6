import { describe, expect, it } from 'vitest';
import {
  cardDate,
  categoryOf,
  fillGapsMessage,
  filterMemories,
  journalLine,
  missingCategories,
  overviewHeadline,
  relativeTime,
  sourceLine,
  sourceWording,
  subjectChoices,
  updatedToday,
  type Memory,
} from './memoryModel';
import { sessionTitle } from '../../shared/chat/handOver';
import { ApiError } from '../../shell/api';
import { editFailure } from './MemoryCard';

const NOW = Date.parse('2024-06-12T20:00:00Z'); // 13 June 04:00 in Beijing, 12 June 16:00 in New York

describe('memory wordings', () => {
  it.each([
    [{ source_kind: 'boss_said' }, '你说过的'],
    [{ source_kind: 'review' }, '助理根据对话整理的'],
    [{ source_kind: 'boss_manual' }, '你自己改的'],
    [{ source: '员工主动记下' }, '你说过的'],
    [{ source: '对话后自动记下' }, '助理根据对话整理的'],
    [{ source: '老板手动操作' }, '你自己改的'],
    [{ source: '别的来源' }, '别的来源'],
  ])('source %j', (entry, text) => expect(sourceWording(entry)).toBe(text));

  it.each([
    [{ source_kind: 'boss_manual', evidence: 'boss_said' }, '你自己改的'],
    [{ source_kind: 'review', evidence: 'boss_picked', source_topic_title: '开业' }, '你点选的 · 来自「开业」'],
    [{ source_kind: 'review', evidence: 'boss_said' }, '你说的'],
    [{ source_kind: 'review' }, '助理根据对话整理的'],
  ])('source line %j', (memory, line) => expect(sourceLine({ id: 'm', ...memory })).toBe(line));

  it.each([
    [{ op: 'add', category: 'preference', title: '口味', after: '清淡' }, '记住了', '偏好 · 口味：清淡'],
    [{ op: 'edit', category: 'identity', title: '店名', before: '旧', after: '新' }, '改成', '身份 · 店名：新'],
    [{ op: 'delete', category: 'context', title: '活动', before: '周末' }, '忘掉了', '情景 · 活动：周末'],
    [{ op: 'evict', category: 'unknown', title: '记录', before: '旧值' }, '不再记', '身份 · 记录：旧值'],
  ])('journal %j', (entry, op, text) => expect(journalLine(entry)).toEqual({ op, text }));

  it('unknown categories read as identity', () => {
    expect(categoryOf('mystery')).toMatchObject({ key: 'identity', label: '身份', bg: '#E6F1FB' });
  });
});

describe('memory dates by Beijing time', () => {
  it.each([
    ['2024-06-12T19:30:00Z', '03:30'],
    ['2024-06-12T15:00:00Z', '昨天'],
    ['2024-06-11T15:00:00Z', '06/11'],
    ['bad', ''],
  ])('%s reads %s', (time, text) => expect(relativeTime(time, NOW)).toBe(text));

  it('dates cards and counts today in Beijing', () => {
    expect(cardDate('2024-06-12T17:00:00Z')).toBe('2024/06/13');
    expect(updatedToday([{ id: 'a', updated_at: '2024-06-12T17:00:00Z' }, { id: 'b', updated_at: '2024-06-12T15:00:00Z' }], NOW)).toBe(1);
  });
});

describe('memory lists', () => {
  const memories: Memory[] = [
    { id: '1', category: 'identity', title: '店名', content: '小林面馆', created_at: '2024-06-01T00:00:00Z', updated_at: '2024-06-10T00:00:00Z' },
    { id: '2', category: 'preference', title: '语气', content: 'Friendly', subject: '外卖', created_at: '2024-06-05T00:00:00Z', updated_at: '2024-06-06T00:00:00Z' },
    { id: '3', category: 'preference', content: '少用表情', subject: '堂食', created_at: '2024-06-03T00:00:00Z', updated_at: '2024-06-11T00:00:00Z' },
  ];

  it.each([
    [{ search: '', subject: '全部', sort: 'created' as const }, ['2', '3', '1']],
    [{ search: '', subject: '全部', sort: 'updated' as const }, ['3', '1', '2']],
    [{ search: 'friend', subject: '全部', sort: 'created' as const }, ['2']],
    [{ search: '', subject: '个人通用', sort: 'created' as const }, ['1']],
    [{ search: '', subject: '堂食', sort: 'created' as const, category: 'preference' as const }, ['3']],
  ])('%j', (query, ids) => expect(filterMemories(memories, query).map((memory) => memory.id)).toEqual(ids));

  it('offers subjects only when some memory has one', () => {
    expect(subjectChoices(memories)).toEqual(['全部', '个人通用', '堂食', '外卖']);
    expect(subjectChoices([memories[0]])).toEqual([]);
  });

  it('names the missing categories, identity first, and asks about them', () => {
    expect(missingCategories(memories.slice(1))).toEqual(['身份', '情景', '经验']);
    expect(fillGapsMessage(['身份', '经验'])).toBe('我想让你更了解我。请围绕「身份」「经验」问我几个问题，一次问一个，我回答后帮我记下来。');
    expect(overviewHeadline(memories.slice(1))).toBe('多聊聊你的店，助理会慢慢记住');
    expect(overviewHeadline(memories)).toBe('小林面馆');
  });

  it('titles the session with the first 24 characters', () => {
    expect(sessionTitle('我想让你更了解我。请围绕「身份」「经验」问我几个问题')).toBe('我想让你更了解我。请围绕「身份」「经验」问我几个');
    expect(sessionTitle('  ')).toBe('语音对话');
  });
});

describe('edit failures', () => {
  it.each([
    [new ApiError(400, '内容过长'), '内容过长'],
    [new ApiError(500, 'boom'), '请稍后再试'],
    [new Error('offline'), '请稍后再试'],
  ])('%s', (error, text) => expect(editFailure(error)).toBe(text));
});
