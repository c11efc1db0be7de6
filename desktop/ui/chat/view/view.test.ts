import { describe, expect, it } from 'vitest';
import type { ChatMessage, ToolStep } from '../engine/types';
import { chooseCandidateText, generationProgress, offersCandidates, uniqueImages } from './generatedMedia';
import { referencedFileIds } from './fileReferences';
import { foldText } from './fold';
import { durationLabel, readUsage, usageLabel, usageTitle } from './labels';
import { mapServiceError, prepareBody, splitThink } from './prepare';

const reply = (content: string, extra: Partial<ChatMessage> = {}): ChatMessage => ({
  id: 'm1',
  role: 'assistant',
  content,
  createdAt: '2026-01-01T00:00:00Z',
  ...extra,
});

describe('think split', () => {
  it.each([
    ['x<think>a</think>y', { body: 'xy', thinkText: 'a', open: false }],
    ['<think>abc', { body: '', thinkText: 'abc', open: true }],
    ['before<think>still', { body: 'before', thinkText: 'still', open: true }],
    ['plain', { body: 'plain', thinkText: '', open: false }],
  ])('%j', (content, expected) => expect(splitThink(content)).toEqual(expected));
});

describe('prepared body', () => {
  it('a pending open think tag is thinking without a body', () => {
    const prepared = prepareBody(reply('<think>abc', { pending: true }));
    expect([prepared.thinking, prepared.reasoning, prepared.showBody]).toEqual([true, 'abc', false]);
  });

  it('takes reasoning from the record before the think text', () => {
    const prepared = prepareBody(reply('x<think>a</think>y', { reasoning: 'stored' }));
    expect([prepared.reasoning, prepared.body, prepared.thinking]).toEqual(['stored', 'xy', false]);
  });

  it('moves a balance notice and a node path paragraph out of the body', () => {
    const prepared = prepareBody(reply('正文\n\n⚠️ 账户余额不足，请充值\n\nnode path: a -> b'));
    expect([prepared.body.trim(), prepared.balanceNotice]).toEqual(['正文', true]);
  });

  it('reads a user body in bullet form as answered questions', () => {
    const prepared = prepareBody({ ...reply('- 选哪个？：A（推荐）'), role: 'user' });
    expect(prepared.answered).toEqual([{ question: '选哪个？', parts: [{ text: 'A', recommended: true }] }]);
  });

  it('hides a body that only repeats the open question', () => {
    const interrupt = { id: 'i1', questions: [{ question: '继续吗？', header: '确认' }] };
    expect(prepareBody(reply('确认: 继续吗？', { interrupt })).showBody).toBe(false);
    expect(prepareBody(reply('别的内容', { interrupt })).showBody).toBe(true);
  });

  it('cuts a written-out ask_user block into a form only when finished', () => {
    const text = '请选择\n\n```json\n{"tool":"ask_user","questions":[{"question":"颜色？","options":["红","蓝"]}]}\n```';
    expect(prepareBody(reply(text)).askQuestions?.[0]?.question).toBe('颜色？');
    expect(prepareBody(reply(text, { pending: true })).askQuestions).toBeNull();
  });
});

describe('service error bodies', () => {
  it.each([
    ['今天的接口偶尔限流，我换了个做法。', '今天的接口偶尔限流，我换了个做法。'],
    ['⚠️ 账户余额不足', '⚠️ 账户余额不足，请充值后继续使用。'],
  ])('%j → %j', (body, expected) => expect(mapServiceError(body)).toBe(expected));
});

describe('folding', () => {
  const first = '第一段'.repeat(50);
  const rest = '其余内容'.repeat(120);
  it('folds a long two-paragraph reply to its first paragraph', () => {
    expect(foldText(`${first}\n\n${rest}`)?.shown).toBe(first);
  });
  it.each([
    ['an image in the hidden part', `${first}\n\n${rest}![a](file:1)`],
    ['an odd fence count in the shown part', `\`\`\`\n${first}\n\n${rest}\n\`\`\``],
    ['a short reply', 'short\n\ntext'],
  ])('does not fold with %s', (_, text) => expect(foldText(text)).toBeNull());
  it('keeps a leading heading with its paragraph', () => {
    expect(foldText(`# 标题\n\n${first}\n\n${rest}`)?.shown).toBe(`# 标题\n\n${first}`);
  });
  it('lists two hidden top-level headings', () => {
    const fold = foldText(`${first}\n\n## **甲**\n\n${rest}\n\n## \`乙\`\n\n### 丙`);
    expect(fold?.hiddenTitles).toEqual(['甲', '乙']);
  });
});

describe('labels', () => {
  it.each([
    [900, '用时 不到 1s'],
    [1500, '用时 1s'],
    [65_000, '用时 1m 5s'],
  ])('duration %i ms', (ms, label) => expect(durationLabel(ms)).toBe(label));

  it.each([
    ['好的', { total_tokens: 15 }, '已完成 · 15 tokens'],
    ['好的', { total_tokens: 1234 }, '已完成 · 1.2k tokens'],
    ['⚠️ 出错', { prompt_tokens: 2, completion_tokens: 3 }, '未完成 · 5 tokens'],
    ['好的', null, '已完成'],
  ])('usage of %j', (body, usage, label) => expect(usageLabel(body, readUsage(usage))).toBe(label));

  it('hover shows input and output', () => {
    expect(usageTitle(readUsage({ prompt_tokens: 10, completion_tokens: 5 }))).toBe('输入 10 · 输出 5');
  });
});

describe('generated media', () => {
  const generate = (extra: Partial<ToolStep>): ToolStep => ({ id: 'g', name: 'image_generate', status: 'success', ...extra });
  it('keeps each image once', () => expect(uniqueImages(['a', 'b', 'a', ''])).toEqual(['a', 'b']));
  it.each([
    [[generate({ result: { candidates: true } })], true],
    [[generate({ result: '{"candidates":true}' })], true],
    [[generate({ result: { candidates: false } })], false],
    [[generate({ status: 'running', result: { candidates: true } })], false],
  ])('candidates %#', (tools, offered) => expect(offersCandidates(tools)).toBe(offered));
  it('writes the choice text', () => expect(chooseCandidateText(2, 'file:abc')).toBe('用第2张 file:abc'));
  it.each([
    [[generate({ status: 'running', progress: { total: 4, images: ['a'] } })], { images: ['a'], waiting: 3 }],
    [[generate({ status: 'running', progress: { total: 0 } })], null],
    [[generate({ progress: { total: 2 } })], null],
  ])('progress %#', (tools, expected) => expect(generationProgress(tools)).toEqual(expected));
});

describe('file references', () => {
  it.each([
    ['见 file:a1 和 [报告](file:b2)，再次 file:a1', [], ['a1', 'b2']],
    ['![图](file:img) file:doc', [], ['doc']],
    ['file:v1 file:x', ['file:v1'], ['x']],
    ['file:1 file:2 file:3 file:4 file:5', [], ['1', '2', '3', '4']],
  ])('%j', (body, media, ids) => expect(referencedFileIds(body, media)).toEqual(ids));
});
