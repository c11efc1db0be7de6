import { describe, expect, it } from 'vitest';
import { edgeScroll, isDrag, moveId, orderedIds, parseTabOrder, tabOrderKey } from './tabOrder';

describe('app tab order', () => {
  it.each([
    [7, 'd1', 'quillmar:app-tabs:7:d1'],
    [null, '', 'quillmar:app-tabs:guest:local'],
  ])('key for user %s device %s', (user, device, key) => {
    expect(tabOrderKey(user, device)).toBe(key);
  });

  it.each([
    ['["b",1,"a"]', ['b', 'a']],
    ['{"a":1}', []],
    ['oops', []],
    [null, []],
  ])('reads %s', (text, ids) => {
    expect(parseTabOrder(text)).toEqual(ids);
  });

  it('puts stored ids first and drops gone ones', () => {
    expect(orderedIds(['a', 'b', 'c', 'd'], ['c', 'x', 'a', 'c'])).toEqual(['c', 'a', 'b', 'd']);
  });

  it('moves within bounds', () => {
    expect(moveId(['a', 'b', 'c'], 'a', 2)).toEqual(['b', 'c', 'a']);
    expect(moveId(['a', 'b', 'c'], 'c', -1)).toEqual(['c', 'a', 'b']);
    const same = ['a', 'b'];
    expect(moveId(same, 'a', 0)).toBe(same);
  });

  it.each([
    [5, 0, false],
    [6, 0, true],
    [3, 4, false],
    [0, -6, true],
  ])('%s/%s px is a drag: %s', (dx, dy, drag) => {
    expect(isDrag(dx, dy)).toBe(drag);
  });

  it.each([
    [110, 0],
    [39, -10],
    [181, 10],
  ])('pointer at %s scrolls %s', (x, step) => {
    expect(edgeScroll(x, 0, 220)).toBe(step);
  });
});
