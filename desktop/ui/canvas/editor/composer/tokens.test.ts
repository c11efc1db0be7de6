import { describe, expect, it } from 'vitest';
import { filterMentions, mentionQuery, parseTokens, serialiseTokens } from './tokens';

describe('composer tokens', () => {
  it.each([
    ['', []],
    ['plain', [{ text: 'plain' }]],
    ['a @[node:x] b @[node:y]', [{ text: 'a ' }, { nodeId: 'x' }, { text: ' b ' }, { nodeId: 'y' }]],
    ['@[node:x]@[node:x]', [{ nodeId: 'x' }, { nodeId: 'x' }]],
  ])('%s round-trips', (text, segments) => {
    expect(parseTokens(text)).toEqual(segments);
    expect(serialiseTokens(parseTokens(text))).toBe(text);
  });

  it.each([
    ['看 @图', '图'],
    ['@', ''],
    ['mail a@b c', null],
    ['no at', null],
    ['@@x', 'x'],
  ])('query before the caret in %s is %s', (text, query) => expect(mentionQuery(text)).toBe(query));

  it('filters by label, title or text ignoring case', () => {
    const entries = [
      { nodeId: 'a', label: '图片1', title: 'Cat', text: '' },
      { nodeId: 'b', label: '文本1', title: '文案', text: 'Hello World' },
    ];
    expect(filterMentions(entries, 'cat').map((e) => e.nodeId)).toEqual(['a']);
    expect(filterMentions(entries, 'WORLD').map((e) => e.nodeId)).toEqual(['b']);
    expect(filterMentions(entries, '').map((e) => e.nodeId)).toEqual(['a', 'b']);
  });
});
