import { describe, expect, it } from 'vitest';
import type { ChatMessage } from '..';
import { showsRunningIndicator } from './RunningIndicator';

const msg = (change: Partial<ChatMessage>): ChatMessage => ({ id: 'm', role: 'assistant', content: '', createdAt: '', ...change });

describe('running indicator', () => {
  it.each([
    ['not running', false, [msg({ role: 'user', content: 'hi' })], false],
    ['only an empty pending reply', true, [msg({ role: 'user', content: 'hi' }), msg({ pending: true })], false],
    ['a reply that already streams', true, [msg({ pending: true, content: '你好' })], true],
    ['a finished reply while the run goes on', true, [msg({ content: 'x' })], true],
  ])('%s', (_, running, messages, shown) => expect(showsRunningIndicator(running, messages)).toBe(shown));
});
