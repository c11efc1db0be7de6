import { describe, expect, it } from 'vitest';
import { backspace, emptyCells, isFull, typeInto, typedText } from './bindCode';
import { unwrapReply } from './wecomLogin';

const cells = (text: string) => {
  const out = emptyCells();
  text.split('').forEach((char, i) => (out[i] = char === '_' ? '' : char));
  return out;
};

describe('bind code cells', () => {
  it.each([
    ['paste into the first cell', '________', 0, 'ab-12 cd', 'AB12CD__', 6],
    ['one character moves on', '________', 2, 'x', '__X_____', 3],
    ['fill stops after the eighth', '________', 5, 'abcdef', '_____ABC', 7],
    ['only junk clears the cell', 'ABCD____', 1, '-', 'A_CD____', 1],
    ['empty input clears', 'ABCD____', 3, '', 'ABC_____', 3],
  ])('%s', (_name, before, index, text, after, focus) => {
    expect(typeInto(cells(before), index, text)).toEqual({ cells: cells(after), focus });
  });

  it.each([
    ['clears a filled cell', 'ABC_____', 2, 'AB______', 2],
    ['clears the previous from an empty cell', 'ABC_____', 3, 'AB______', 2],
    ['stays at the first', '________', 0, '________', 0],
  ])('backspace %s', (_name, before, index, after, focus) => {
    expect(backspace(cells(before), index)).toEqual({ cells: cells(after), focus });
  });

  it.each([
    ['', 'x', 'x'],
    ['A', 'B', 'B'],
    ['A', 'AB', 'B'],
    ['A', 'BA', 'B'],
    ['A', '', ''],
  ])('a cell holding "%s" that reads "%s" was typed "%s"', (previous, value, typed) => {
    expect(typedText(previous, value)).toBe(typed);
  });

  it('is full only with eight characters', () => {
    expect(isFull(cells('ABCD1234'))).toBe(true);
    expect(isFull(cells('ABCD123_'))).toBe(false);
  });
});

describe('work-plan replies', () => {
  it.each([
    [{ code: 0, msg: 'ok', data: { ticket: 't' } }, { ticket: 't' }],
    [{ ticket: 't' }, { ticket: 't' }],
    [{ code: '1', data: 2 }, 2],
  ])('unwraps %j', (reply, expected) => {
    expect(unwrapReply(reply)).toEqual(expected);
  });

  it.each([
    [{ code: 40001, msg: '绑定码无效' }, '绑定码无效'],
    [{ code: 5 }, '请求失败'],
  ])('fails %j', (reply, message) => {
    expect(() => unwrapReply(reply)).toThrow(message);
  });
});
