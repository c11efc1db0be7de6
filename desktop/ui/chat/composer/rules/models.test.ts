import { describe, expect, it } from 'vitest';
import { isVoiceEnrollment, offeredModels, searchModels } from './models';

describe('composer models', () => {
  it.each([
    [['qwen-max', 'voice-enrollment', 'QWEN-Voice-Enrollment', 'deepseek'], 'x', ['qwen-max', 'deepseek']],
    [[], 'qwen-max', ['qwen-max']],
    [[], 'voice-enrollment', []],
    [[], '', []],
    [['a', 'a', 3, null, ' '], '', ['a']],
  ])('%j with current %s', (listed, current, offered) => expect(offeredModels(listed as unknown[], current)).toEqual(offered));

  it('a current voice-enrollment choice is recognised for clearing', () => expect(isVoiceEnrollment(' Voice-Enrollment ')).toBe(true));

  it.each([
    ['', ['qwen-max', 'deepseek-chat']],
    ['QWEN', ['qwen-max']],
    ['千问', ['qwen-max']],
    ['gpt', []],
  ])('search %s', (query, found) => expect(searchModels(['qwen-max', 'deepseek-chat'], { 'qwen-max': '通义千问 Max' }, query)).toEqual(found));
});
