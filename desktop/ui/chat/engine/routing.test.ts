import { describe, expect, it } from 'vitest';
import { handedOver, routeTurn } from './routing';
import type { ChatMessage } from './types';

const say = (id: string, over: Partial<ChatMessage> = {}): ChatMessage => ({ id, role: 'assistant', content: id, createdAt: '', ...over });
const handoff = { id: 't', name: 'handoff', status: 'success' as const, result: { type: 'boss_handoff', capability: '发布', task_summary: '发抖音' } };

describe('turn routing', () => {
  it.each([
    ['a member spoke last', [say('a', { agentId: 'w' })], { kind: 'member', memberId: 'w' }, false],
    ['the supervisor spoke last', [say('a', { agentId: 'w' }), say('b')], { kind: 'supervisor' }, false],
    ['a member handed over', [say('a', { agentId: 'w', tools: [handoff] })], { kind: 'supervisor' }, true],
    ['nobody spoke', [], { kind: 'supervisor' }, false],
  ])('%s', (_name, messages, route, handed) => {
    expect(routeTurn(messages as ChatMessage[], ['w'])).toEqual(route);
    expect(handedOver(messages as ChatMessage[])).toBe(handed);
  });
});
