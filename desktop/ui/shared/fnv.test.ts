import { describe, expect, it } from 'vitest';
import { fnv1a36 } from './fnv';

// Expected values come from a loop over the UTF-16 (little-endian) code units outside this code base.
describe('fnv1a36', () => {
  it.each([
    ['', 'ztntfp'],
    ['int-1', '9a90o'],
    ['请选择账号', 'tn5yob'],
    ['a😀b', '13waept'],
  ])('%j -> %s', (text, expected) => {
    expect(fnv1a36(text)).toBe(expected);
  });
});
