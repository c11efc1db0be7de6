import { describe, expect, it } from 'vitest';
import { menuBelow } from '../common/menuPosition';
import {
  CHUNK_FIELDS, DEFAULT_SETTINGS, RETRIEVAL_FIELDS, addTag, isChanged, isValidNumber, numbersValid, readSettings, similarityPercent,
} from './settingsForm';

const field = (key: string) => [...CHUNK_FIELDS, ...RETRIEVAL_FIELDS].find((f) => f.key === key)!;

describe('library settings', () => {
  it('the delimiter default is backslash n twice, four characters', () => {
    expect([...DEFAULT_SETTINGS.delimiter]).toEqual(['\\', 'n', '\\', 'n']);
  });

  it('a read record goes over the defaults; junk leaves the defaults', () => {
    expect(readSettings({ name: 'A', top_k: 3, tags: ['x', 4] })).toMatchObject({ name: 'A', top_k: 3, chunk_size: 800, tags: ['x'] });
    expect(readSettings(null)).toEqual(DEFAULT_SETTINGS);
    expect(readSettings([1])).toEqual(DEFAULT_SETTINGS);
  });

  it('changing a field and back is no change', () => {
    const saved = readSettings({ name: 'A' });
    const changed = { ...saved, name: 'B' };
    expect(isChanged(changed, saved)).toBe(true);
    expect(isChanged({ ...changed, name: 'A' }, saved)).toBe(false);
    expect(isChanged({ ...saved, tags: ['t'] }, saved)).toBe(true);
  });

  it.each([
    ['chunk_size', 800, true], ['chunk_size', 99, false], ['chunk_size', 4001, false], ['chunk_size', 100.5, false],
    ['chunk_size', Number.NaN, false], ['chunk_overlap', 0, true], ['chunk_overlap', 99999, true], ['chunk_overlap', -1, false],
    ['top_k', 20, true], ['top_k', 0, false], ['retrieval_limit', 21, false],
    ['similarity_threshold', 0.35, true], ['similarity_threshold', 1, true], ['similarity_threshold', 0.33, false],
    ['similarity_threshold', 1.05, false], ['top_k', null, false],
  ])('%s = %s valid: %s', (key, value, valid) => expect(isValidNumber(field(key), value)).toBe(valid));

  it('an emptied number field blocks the save', () => {
    expect(numbersValid(DEFAULT_SETTINGS)).toBe(true);
    expect(numbersValid({ ...DEFAULT_SETTINGS, top_k: Number.NaN })).toBe(false);
  });

  it.each([
    [[], '  报告 ', ['报告']],
    [['报告'], '报告 ', ['报告']],
    [['报告'], '   ', ['报告']],
    [['a'], 'b', ['a', 'b']],
  ])('tags %j + %j → %j', (tags, text, result) => expect(addTag(tags, text)).toEqual(result));

  it.each([[0.876, '88%'], [0.5, '50%'], [0, '0%'], [1, '100%'], [0.004, '0%'], ['x', '0%']])('%s → %s', (value, text) =>
    expect(similarityPercent(value)).toBe(text));
});

describe('menu position', () => {
  it.each([
    [{ bottom: 100, right: 900 }, 1000, { top: 104, right: 100 }],
    [{ bottom: 20, right: 998 }, 1000, { top: 24, right: 8 }],
  ])('%j in a window %d wide → %j', (button, width, position) => expect(menuBelow(button, width)).toEqual(position));
});
