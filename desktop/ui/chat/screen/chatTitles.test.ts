import { describe, expect, it } from 'vitest';
import { composerPlaceholder, elapsedText, headerTitle, isDefaultTitle, titleOnFirstSend, titleOnOpenWanted } from './chatTitles';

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

describe('auto titles', () => {
  const base = { multi: false, topicBelongs: true, title: '未命名话题', agent, hasUserMessage: false };
  it.each([
    ['default title', {}, ' 做张海报 ', '做张海报'],
    ['agent name as title', { title: '小剪' }, '做张海报', '做张海报'],
    ['own title kept', { title: '方案' }, '做张海报', undefined],
    ['multi', { multi: true }, '做张海报', undefined],
    ['topic of another session', { topicBelongs: false }, '做张海报', undefined],
    ['not the first message', { hasUserMessage: true }, '做张海报', undefined],
    ['blank text', {}, '  ', undefined],
  ])('on send: %s', (_, change, text, title) => expect(titleOnFirstSend({ ...base, ...change }, text)).toBe(title));

  const open = { ...base, threadActive: false, createdAt: '2026-01-01T00:00:00Z', updatedAt: '2026-01-01T00:00:05Z' };
  it.each([
    ['used 5 s after creation', {}, true],
    ['touched within 5 s', { updatedAt: '2026-01-01T00:00:04.999Z' }, false],
    ['in a thread', { threadActive: true }, false],
    ['named', { title: '方案' }, false],
    ['no times', { createdAt: undefined }, false],
  ])('on open: %s', (_, change, wanted) => expect(titleOnOpenWanted({ ...open, ...change })).toBe(wanted));

  it.each([
    [0, '0s'],
    [59_999, '59s'],
    [60_000, '1m 0s'],
    [125_000, '2m 5s'],
  ])('elapsed %i ms', (ms, text) => expect(elapsedText(ms)).toBe(text));
});
