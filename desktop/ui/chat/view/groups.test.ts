import { describe, expect, it } from 'vitest';
import type { ChatMessage } from '../engine/types';
import { cycleTab, firstTab, groupMessages, roundState } from './groups';

let next = 0;
const m = (extra: Partial<ChatMessage>): ChatMessage => ({ id: `m${++next}`, role: 'assistant', content: 'x', createdAt: '', ...extra });

describe('grouping', () => {
  it('groups consecutive messages of one round and leaves the rest single', () => {
    const groups = groupMessages([m({ role: 'user' }), m({ round: 'r1' }), m({ round: 'r1' }), m({ round: 'r2' }), m({ kind: 'handoff_notice' })]);
    expect(groups.map((group) => (group.type === 'round' ? `round:${group.messages.length}` : group.type))).toEqual(['single', 'round:2', 'single', 'notice']);
  });

  it.each([
    [{ type: 'boss_handoff', capability: 'video', task_summary: '做视频' }, 1],
    ['{"type":"boss_handoff","capability":"video","task_summary":"做视频"}', 1],
    [{ type: 'boss_handoff', capability: ' ', task_summary: '做视频' }, 2],
  ])('hides an empty handoff reply before its notice: %j', (result, count) => {
    const handoff = m({ content: '', tools: [{ id: 't', name: 'handoff', status: 'success', result }] });
    expect(groupMessages([handoff, m({ kind: 'handoff_notice' })])).toHaveLength(count);
  });

  it('draws a round left with one member after a hidden handoff as a single message', () => {
    const handoff = m({ round: 'r1', content: '', tools: [{ id: 't', name: 'handoff', status: 'success', result: { type: 'boss_handoff', capability: 'video', task_summary: '做视频' } }] });
    const groups = groupMessages([m({ round: 'r1' }), handoff, m({ kind: 'handoff_notice' })]);
    expect(groups.map((group) => group.type)).toEqual(['single', 'notice']);
  });
});

describe('round state and tabs', () => {
  it.each([
    [[m({ pending: true }), m({ interrupt: { id: 'i' }, interruptState: 'active' })], 'running'],
    [[m({}), m({ interrupt: { id: 'i' }, interruptState: 'staged' })], 'waiting'],
    [[m({}), m({ interrupt: { id: 'i' }, interruptState: 'expired' })], 'done'],
  ])('%#', (messages, state) => expect(roundState(messages)).toBe(state));

  it('opens on the first waiting member', () => {
    expect(firstTab([m({}), m({ interrupt: { id: 'i' }, interruptState: 'active' })])).toBe(1);
    expect(firstTab([m({}), m({})])).toBe(0);
  });

  it.each([
    [0, 'ArrowRight', 1],
    [2, 'ArrowRight', 0],
    [0, 'ArrowLeft', 2],
    [1, 'Enter', 1],
  ])('from %i with %s → %i', (index, key, expected) => expect(cycleTab(index, 3, key)).toBe(expected));
});
