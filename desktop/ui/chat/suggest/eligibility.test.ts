import { beforeEach, describe, expect, it } from 'vitest';
import type { ChatMessage } from '../engine';
import { endReply, isEndedReply, readSuggestion, suggestionEligible } from './eligibility';

const reply = (over: Partial<ChatMessage> = {}): ChatMessage => ({ id: 'r', role: 'assistant', content: '好了', createdAt: '', persistStatus: 'saved', ...over });
const step = (name: string, status: 'success' | 'error', result?: unknown) => ({ id: name, name, status, result });

describe('suggestion eligibility', () => {
  it.each([
    ['a finished plain reply', [reply()], false, true],
    ['while running', [reply()], true, false],
    ['a user message last', [reply(), { ...reply(), role: 'user' as const }], false, false],
    ['pending', [reply({ pending: true })], false, false],
    ['a special kind', [reply({ kind: 'ppt' })], false, false],
    ['not saved yet', [reply({ persistStatus: 'saving' })], false, false],
    ['save failed', [reply({ persistStatus: 'failed' })], false, false],
    ['with a question', [reply({ interrupt: { id: 'i', questions: [] } as never })], false, false],
    ['blank', [reply({ content: '  ' })], false, false],
    ['a successful scaffold step', [reply({ tools: [step('douyin_cycle_scaffold', 'success')] })], false, false],
    ['a failed scaffold step', [reply({ tools: [step('douyin_cycle_scaffold', 'error')] })], false, true],
    ['a delegation not handled', [reply({ tools: [step('meeting_delegate', 'success', { status: 'running' })] })], false, false],
    ['a handled delegation', [reply({ tools: [step('meeting_delegate', 'success', '{"status":"handled"}')] })], false, true],
    ['nothing yet', [], false, false],
  ])('%s', (_name, messages, running, eligible) => {
    expect(!!suggestionEligible(messages as ChatMessage[], running)).toBe(eligible);
  });

  it('keeps the first three actions with a label and a message', () => {
    const raw = { suggestion: ' 再来一版 ', actions: [{ label: 'a', message: '1' }, { label: ' ', message: '2' }, { label: 'b' }, null, { label: 'c', message: '3' }, { label: 'd', message: '4' }, { label: 'e', message: '5' }] };
    expect(readSuggestion(raw)).toEqual({ suggestion: '再来一版', actions: [{ label: 'a', message: '1' }, { label: 'c', message: '3' }, { label: 'd', message: '4' }] });
    expect(readSuggestion('x')).toEqual({ suggestion: '', actions: [] });
  });

  describe('ended replies', () => {
    beforeEach(() => localStorage.clear());
    it('remembers the ended reply per topic', () => {
      endReply('t1', 'r1');
      expect([isEndedReply('t1', 'r1'), isEndedReply('t1', 'r2'), isEndedReply('t2', 'r1')]).toEqual([true, false, false]);
    });
  });
});
