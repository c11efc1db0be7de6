import { describe, expect, it } from 'vitest';
import type { ToolStep } from '../engine/types';
import { chainSummary } from './chainSummary';
import { buildItems, type ChainEntry } from './items';
import { renderKind, stepLabel, statusLabel } from './renderKind';
import { askUserAnswerText, resultText } from './resultText';

const step = (name: string, extra: Partial<ToolStep> = {}): ToolStep => ({ id: name, name, status: 'success', ...extra });

describe('render kinds and labels', () => {
  it.each([
    [step('Meeting_Delegate', { render: 'table' }), 'delegate', '安排任务'],
    [step('douyin.search'), 'douyin-search', '抖音搜索'],
    [step('render_visual'), 'visual', '图示'],
    [step('x', { type: 'web_search' }), 'search', '联网搜索'],
    [step('web_search'), 'search', '联网搜索'],
    [step('q', { render: 'file' }), 'file', '文件下载'],
    [step('video_generate'), null, '生成视频'],
    [step('my_tool'), null, 'my_tool'],
  ])('%o', (input, kind, label) => {
    expect([renderKind(input), stepLabel(input)]).toEqual([kind, label]);
  });

  it.each([
    ['running', '进行中'],
    ['success', '已完成'],
    ['error', '没做成'],
    ['interrupted', '等你确认'],
    ['odd', 'odd'],
  ])('status %s', (status, label) => expect(statusLabel(status)).toBe(label));
});

describe('item list', () => {
  it('places steps at the end of their anchors and merges neighbours into a chain', () => {
    const items = buildItems('先查一下。然后回答。', [step('a', { textAnchor: '先查一下。' }), step('b', { textAnchor: '先查一下。' })], '', false);
    expect(items.map((item) => item.type)).toEqual(['text', 'chain', 'text']);
    expect((items[1] as { entries: ChainEntry[] }).entries).toHaveLength(2);
  });

  it('puts a missing anchor at the start and reasoning first when steps do not say where it was cut', () => {
    const items = buildItems('答案', [step('a', { textAnchor: 'nowhere' })], '想一想', false);
    expect(items).toEqual([
      { type: 'chain', entries: [{ type: 'reasoning', text: '想一想' }, { type: 'tool', step: step('a', { textAnchor: 'nowhere' }) }] },
      { type: 'text', text: '答案' },
    ]);
  });

  it('cuts reasoning at each step when every step has its offset', () => {
    const steps = [step('a', { textAnchor: 'A', reasoningAt: 2 }), step('b', { textAnchor: 'AB', reasoningAt: 4 })];
    const items = buildItems('AB C', steps, 'r1r2r3', false);
    const texts = items.flatMap((item): string[] => {
      if (item.type === 'text') return [item.text];
      if (item.type === 'card') return [item.step.name];
      return item.entries.map((entry) => (entry.type === 'tool' ? entry.step.name : entry.text));
    });
    expect(texts).toEqual(['A', 'r1', 'a', 'B', 'r2', 'b', 'r3', ' C']);
  });

  it.each([
    ['a running visual with a pie chart', step('render_visual', { status: 'running', args: '{"type":"pie"}' }), false, ['card', 'skeleton', 'pie']],
    ['a finished unparseable interactive card', step('render_a2ui', { result: 'not json' }), false, []],
    ['the same as the last step of a pending reply', step('render_a2ui', { result: 'not json' }), true, ['card', 'skeleton', undefined]],
    ['a valid interactive card', step('render_a2ui', { result: { surfaceId: 's', messages: [] } }), false, ['card', 'a2ui', undefined]],
  ])('%s', (_, input, pending, expected) => {
    const items = buildItems('', [input], '', pending);
    const item = items[0] as { type: string; kind: string; chartType?: string } | undefined;
    expect(item ? [item.type, item.kind, item.chartType] : []).toEqual(expected);
  });
});

describe('chain summary', () => {
  const tool = (name: string): ChainEntry => ({ type: 'tool', step: step(name) });
  it.each([
    [[{ type: 'reasoning', text: 'x' }, tool('douyin.search'), tool('douyin.search'), tool('other')], false, '已思考 · 搜了 2 个关键词 · 另调用了 1 个工具'],
    [[{ type: 'reasoning', text: 'x' }, tool('web_search')], false, '已思考 · 调用了 1 个工具'],
    [[{ type: 'reasoning', text: 'x' }], true, '思考中'],
    [[tool('douyin.comment.list')], false, '读了 1 组评论'],
  ] as Array<[ChainEntry[], boolean, string]>)('%#', (entries, active, text) => expect(chainSummary(entries, active)).toBe(text));
});

describe('results', () => {
  it.each([
    ['已完成\n{"outcome":"skipped","answers":[]}', '你跳过了，助理按已知情况先做'],
    ['{"outcome":"skipped","answers":[{"recommended":true}]}', '你跳过了，按推荐的来'],
    ['{"outcome":"timed_out","answers":{}}', '一直没回复，助理按已知情况先做'],
    ['颜色：红\n{"outcome":"answered","answers":[]}', '颜色：红'],
    ['plain answer', 'plain answer'],
    [{ not: 'text' }, ''],
  ])('ask_user answer of %j', (result, text) => expect(askUserAnswerText(result)).toBe(text));

  it.each([
    [{ text: 'hello' }, 'hello'],
    ['{"text":"from json"}', 'from json'],
    ['raw', 'raw'],
    [{ a: 1 }, '{\n  "a": 1\n}'],
    ['done\n<ics-data>BEGIN</ics-data>', 'done'],
    [undefined, ''],
  ])('result text of %j', (result, text) => expect(resultText(result)).toBe(text));
});
