import { describe, expect, it } from 'vitest';
import type { ToolStep } from '../engine/types';
import { reasoningSentences, resultLine, tickerLines } from './ticker';

const tool = (extra: Partial<ToolStep>) => ({ type: 'tool' as const, step: { id: 't', name: 'x', status: 'success' as const, ...extra } });

describe('ticker', () => {
  it.each([
    ['**先看**预算。再看周期！', ['先看预算。', '再看周期！']],
    ['第一句话说完了。v2版\n# 标题行', ['第一句话说完了。v2版', '标题行']],
    ['好\n。\n足够长的一句', ['足够长的一句']],
  ])('%j', (text, sentences) => expect(reasoningSentences(text)).toEqual(sentences));

  it('cuts lines at 80 characters', () => {
    expect(reasoningSentences('字'.repeat(100))[0]).toHaveLength(80);
  });

  it.each([
    [tool({ status: 'error' }), '未成功，展开可看原因'],
    [tool({ name: 'douyin.search', result: { data: { title: '请输入验证码' } } }), '被平台拦截，没拿到内容'],
    [tool({ name: 'douyin.search', result: { data: { items: [1, 2] } } }), '找到 2 条作品'],
    [tool({ name: 'douyin.search', result: { data: { items: [] } } }), '没搜到相关作品'],
    [tool({ name: 'douyin.comment.list', result: { data: { comments: [] } } }), '这条作品还没有评论'],
    [tool({ name: 'douyin.user.works', result: { data: { author: { name: '小王' } } } }), '读到「小王」的作品'],
    [tool({ result: '未开始执行' }), '未执行，正在换个做法'],
    [tool({ result: '' }), '完成'],
    [tool({ result: '第一行\n第二行' }), '第一行'],
    [tool({ result: '\n  第二行有字\n' }), '第二行有字'],
    [tool({ result: { city: '北京', temp: 20 } }), '{"city":"北京","temp":20}'],
    [tool({ result: '{\n  "ok": true\n}' }), '{"ok":true}'],
    [tool({ result: [{ url: 'https://a.test' }] }), '[{"url":"https://a.test"}]'],
    [tool({ result: { text: '摘要\n细节' } }), '摘要'],
    [tool({ result: { items: 'x'.repeat(200) } }), `{"items":"${'x'.repeat(70)}`],
    [tool({ result: 42 }), '42'],
    [tool({ name: 'ask_user', result: '{"outcome":"skipped","answers":[]}' }), '你跳过了，助理按已知情况先做'],
  ])('result line %#', (entry, text) => expect(resultLine(entry)).toBe(text));

  it('tags a tool with its label and its finished result', () => {
    expect(tickerLines([tool({ name: 'web_search', args: { description: '查天气' }, result: '晴' })])).toEqual([
      { tag: '联网搜索', text: '查天气' },
      { tag: '结果', text: '晴' },
    ]);
  });
});
