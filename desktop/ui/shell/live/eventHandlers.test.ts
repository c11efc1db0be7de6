import { beforeEach, describe, expect, it, vi } from 'vitest';
import { createEventHandler, staleKeysFor, waitingNotice } from './eventHandlers';
import { INITIAL_RUN_QUEUE, useRunQueueStore } from './runQueue';
import { BALANCE_TEXT } from '../errors';

beforeEach(() => useRunQueueStore.setState({ queue: INITIAL_RUN_QUEUE, progress: {}, questions: {} }));

function handler(name = '周报') {
  const deps = { markStale: vi.fn(), notify: vi.fn(), taskName: vi.fn(async () => name) };
  return { deps, handle: createEventHandler(deps) };
}

describe('change notices', () => {
  it.each([
    ['session.updated', ['sessions']],
    ['topic.created', ['topics']],
    ['thread.deleted', ['topics']],
    ['message.created', ['messages', 'sessions']],
    ['agent.updated', ['agents', 'stats']],
    ['generation.updated', ['generations', 'generation-cards']],
    ['generation_card.updated', ['generations', 'generation-cards']],
    ['generation.created', ['generations']],
    ['generation_card.created', ['generation-cards']],
    ['task_done', ['tasks']],
    ['queue_updated', ['tasks']],
    ['topic_queue.updated', []],
    ['other', []],
  ])('%s marks %j', (type, keys) => expect(staleKeysFor(type)).toEqual(keys));

  it('task events also mark the task and its runs', () => {
    const { deps, handle } = handler();
    handle({ type: 'task_started', task_id: 't1' });
    expect(deps.markStale.mock.calls).toEqual([['tasks'], ['task', 't1'], ['task-runs', 't1']]);
  });
});

describe('task events', () => {
  it('keeps the queue, the last 50 progress lines and open questions', () => {
    const { handle } = handler();
    handle({ type: 'queue_updated', payload: { slots_used: 2, slots_total: 10, queued: 1 } });
    for (let i = 0; i < 55; i++) handle({ type: 'task_progress', task_id: 't', payload: { message: `m${i}` } });
    handle({ type: 'task_waiting', task_id: 't', payload: { question: '继续吗?' } });
    const state = useRunQueueStore.getState();
    expect(state.queue).toEqual({ slots_used: 2, slots_total: 10, queued: 1 });
    expect(state.progress.t).toHaveLength(50);
    expect(state.progress.t[0]).toBe('m5');
    expect(state.questions.t).toBe('继续吗?');
    handle({ type: 'task_cancelled', task_id: 't' });
    expect(useRunQueueStore.getState().questions).toEqual({});
  });

  it('a waiting task shows a desktop notice with its name', async () => {
    const { deps, handle } = handler();
    handle({ type: 'task_waiting', task_id: 't', payload: { question: '  请选择发布渠道\n第二行' } });
    await vi.waitFor(() => expect(deps.notify).toHaveBeenCalledWith('任务需要你处理:周报', '请选择发布渠道'));
  });

  it('a balance failure stops with the balance text', async () => {
    const { deps, handle } = handler('');
    handle({ type: 'task_failed', task_id: 't', payload: { error: BALANCE_TEXT } });
    await vi.waitFor(() => expect(deps.notify).toHaveBeenCalledWith('任务已停下:任务', BALANCE_TEXT));
  });

  it.each([
    ['plain text', '需要确认', '周报', { title: '任务需要你处理:周报', body: '需要确认' }],
    ['empty', '', '', { title: '任务需要你处理:任务', body: '打开radu查看并处理。' }],
    ['long line', 'x'.repeat(90), 'a', { title: '任务需要你处理:a', body: `${'x'.repeat(80)}…` }],
    [
      'ask-user JSON',
      JSON.stringify({ questions: [{ header: '发布', question: '发到哪里?' }] }),
      'a',
      { title: '发布:a', body: '发到哪里?' },
    ],
  ])('notice from %s', (_, question, name, expected) => expect(waitingNotice(question, name)).toEqual(expected));
});
