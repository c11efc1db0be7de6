import { describe, expect, it } from 'vitest';
import { droppedName, failureLine, overZone } from './dropRules';

describe('desktop drops', () => {
  it.each([
    ['/home/u/报告.docx', '报告.docx'],
    ['C:\\Users\\u\\a.png', 'a.png'],
    ['/home/u/dir/', 'dir'],
    ['', 'file'],
    ['/', 'file'],
  ])('%j is named %j', (path, name) => expect(droppedName(path)).toBe(name));

  const rect = { left: 10, top: 10, right: 110, bottom: 60 };
  it.each([
    [{ x: 10, y: 10 }, true, true],
    [{ x: 110, y: 60 }, true, true],
    [{ x: 111, y: 30 }, true, false],
    [{ x: 50, y: 30 }, false, false],
  ])('%j over the zone (topmost inside: %s) → %s', (point, topmost, over) => expect(overZone(point, rect, topmost)).toBe(over));

  it('says which file failed and why', () => expect(failureLine('a.png', '文件超过 50MB 上限')).toBe('a.png：文件超过 50MB 上限'));
});
