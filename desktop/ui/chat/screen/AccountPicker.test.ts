import { describe, expect, it } from 'vitest';
import { platformMark } from './AccountPicker';
import { pickerShown } from './ChatHeader';

describe('account picker', () => {
  it.each([
    ['douyin', '🎵'],
    ['xiaohongshu', '📕'],
    ['weibo', '🔶'],
    ['boss', '💼'],
    ['wechat', '💬'],
    ['finance', '📊'],
    ['test', '🧪'],
    ['kuaishou', '🔗'],
    [undefined, '🔗'],
  ])('%s is marked %s', (platform, mark) => expect(platformMark(platform)).toBe(mark));

  it.each([
    ['image-designer', undefined, true],
    ['boss', 'master', false],
    ['ops-copywriter', undefined, false],
  ])('%s (%s) shows the picker: %s', (agentId, role, shown) => expect(pickerShown(agentId, role)).toBe(shown));
});
