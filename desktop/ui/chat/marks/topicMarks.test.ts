import { beforeEach, describe, expect, it } from 'vitest';
import { readMark, writeMark } from './topicMarks';

const KEY = 'chat.test';

describe('topic marks', () => {
  beforeEach(() => localStorage.clear());

  it('keeps marks written by another window', () => {
    writeMark(KEY, 'a', 'r1');
    localStorage.setItem(KEY, JSON.stringify({ a: 'r1', b: 'r2' }));
    writeMark(KEY, 'c', true);
    expect([readMark(KEY, 'a'), readMark(KEY, 'b'), readMark(KEY, 'c')]).toEqual(['r1', 'r2', true]);
  });

  it('keeps the newest topics only', () => {
    for (const id of ['a', 'b', 'c']) writeMark(KEY, id, 1, 2);
    writeMark(KEY, 'b', 2, 2);
    expect(JSON.parse(localStorage.getItem(KEY)!)).toEqual({ c: 1, b: 2 });
  });

  it.each(['not json', '[1]', '"x"'])('reads a broken value %s as empty and overwrites it', (stored) => {
    localStorage.setItem(KEY, stored);
    expect(readMark(KEY, 'a')).toBeUndefined();
    writeMark(KEY, 'a', 1);
    expect(readMark(KEY, 'a')).toBe(1);
  });

  it('ignores inherited names', () => {
    expect(readMark(KEY, 'constructor')).toBeUndefined();
  });
});
