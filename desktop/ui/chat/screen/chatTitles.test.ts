import { describe, expect, it } from 'vitest';
import { composerPlaceholder, headerTitle, isDefaultTitle } from './chatTitles';

const agent = { id: 'a', name: '小剪' };
const boss = { id: 'b', role: 'master' };

describe('chat titles', () => {
  it.each([
    [{ multi: true, sessionTitle: '周会', topicTitle: 't' }, '周会'],
    [{ multi: true, topicTitle: 't' }, 't'],
    [{ multi: true }, '群组'],
    [{ multi: false, agent, sessionTitle: 's' }, '小剪'],
    [{ multi: false, agent: boss }, 'BOSS'],
    [{ multi: false, agent: { id: 'x', name: ' ' }, sessionTitle: 's' }, 's'],
    [{ multi: false }, '默认话题'],
  ])('header %#', (sources, title) => expect(headerTitle(sources)).toBe(title));

  it.each([
    [true, agent, 2, '对 小剪 说点什么…'],
    [true, agent, 1, undefined],
    [false, agent, 3, undefined],
    [true, undefined, 3, undefined],
  ] as const)('placeholder %#', (brand, who, count, text) => expect(composerPlaceholder(brand, who, count)).toBe(text));

  it.each([
    ['', true],
    ['  未命名话题 ', true],
    ['小剪', true],
    ['方案讨论', false],
  ])('default title %s', (title, yes) => expect(isDefaultTitle(title, agent)).toBe(yes));
});
