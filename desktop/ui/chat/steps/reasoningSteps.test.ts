import { describe, expect, it } from 'vitest';
import { reasoningSteps } from './reasoningSteps';

const titles = (text: string) => reasoningSteps(text).map((step) => step.title);

describe('reasoning steps', () => {
  it.each([
    ['## 需求\n用户要海报\n**检查素材**\n素材齐全', ['需求', '检查素材']],
    ['思考过程：1. 目标：提高转化\n2. 渠道：线上优先', ['目标', '渠道']],
    ['1. 先看预算。再看周期\n2. 对比方案', ['先看预算。', '对比方案']],
    ['第一段。还有内容\n\n第二段', ['第一段。', '第二段']],
    ['看一下要求：\n- 两张图\n然后开始。', ['看一下要求：', '然后开始。']],
    ['只有一行', ['只有一行']],
    ['我们有 1. 一点 2. 两点 在同一行', ['我们有 1. 一点 2. 两点 在同一行']],
    ['前言\n1. 甲\n2. 乙', ['前言']],
  ])('%j', (text, expected) => expect(titles(text)).toEqual(expected));

  it('keeps the numbered body after the colon and drops marks from titles', () => {
    expect(reasoningSteps('1. **目标**：提高转化\n2. `渠道`：线上')).toEqual([
      { title: '目标', body: '提高转化' },
      { title: '渠道', body: '线上' },
    ]);
  });
});
