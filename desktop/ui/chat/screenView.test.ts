import { describe, expect, it, vi } from 'vitest';
import type { ChatMessage, EngineView } from './engine';
import type { FrameClock } from './frameThrottle';
import { onlyStreamedTextChanged, screenSubscription, type Timers } from './screenView';

const message = (id: string, patch: Partial<ChatMessage> = {}): ChatMessage => ({ id, role: 'assistant', content: '', createdAt: '2026-01-01T00:00:00Z', ...patch });
const view = (messages: ChatMessage[], patch: Partial<EngineView> = {}): EngineView => ({ messages, isRunning: true, historyLoading: false, historyFailed: false, groupApproval: undefined, ...patch });

describe('only streamed text changed', () => {
  const user = message('u', { role: 'user', content: 'hi' });
  const reply = message('r', { content: 'Hel' });
  const before = view([user, reply]);
  it.each([
    ['the reply text grew', view([user, { ...reply, content: 'Hello' }]), true],
    ['the reasoning grew', view([user, { ...reply, reasoning: 'think' }]), true],
    ['a tool step arrived', view([user, { ...reply, tools: [] }]), false],
    ['a message was added', view([user, reply, message('x')]), false],
    ['two messages changed', view([{ ...user, content: 'hi!' }, { ...reply, content: 'Hello' }]), false],
    ['the run ended', view([user, { ...reply, content: 'Hello' }], { isRunning: false }), false],
    ['history failed', view([user, reply], { historyFailed: true }), false],
    ['another message was replaced by id', view([user, message('other', { content: 'Hel' })]), false],
    ['nothing at all', before, false],
  ])('%s → %s', (_, after, expected) => expect(onlyStreamedTextChanged(before, after)).toBe(expected));
});

function clocks() {
  const frames = new Map<number, () => void>();
  const timers = new Map<number, () => void>();
  let next = 1;
  const clock: FrameClock = { request: (callback) => (frames.set(next, callback), next++), cancel: (handle) => void frames.delete(handle) };
  const later: Timers = { set: (callback) => (timers.set(next, callback), next++), clear: (handle) => void timers.delete(handle) };
  const run = (queue: Map<number, () => void>) => {
    const due = [...queue.values()];
    queue.clear();
    due.forEach((callback) => callback());
  };
  return { clock, later, frame: () => run(frames), elapse: () => run(timers), frames, timers };
}

function engineView(initial: EngineView) {
  let state = initial;
  const listeners = new Set<() => void>();
  return {
    getState: () => state,
    subscribe: (listener: () => void) => (listeners.add(listener), () => void listeners.delete(listener)),
    set(next: EngineView) {
      state = next;
      listeners.forEach((listener) => listener());
    },
    listeners,
  };
}

describe('screen subscription', () => {
  const reply = message('r', { content: '' });

  it('hears streamed text once per interval however many deltas arrive, and any other change on the next frame', () => {
    const { clock, later, frame, elapse } = clocks();
    const source = engineView(view([reply]));
    const heard = vi.fn();
    screenSubscription(source.subscribe, source.getState, clock, later)(heard);
    for (let n = 1; n <= 100; n++) source.set(view([{ ...reply, content: 'x'.repeat(n) }]));
    frame();
    expect(heard).not.toHaveBeenCalled();
    elapse();
    expect(heard).toHaveBeenCalledTimes(1);
    source.set(view([source.getState().messages[0]!, message('next')]));
    frame();
    expect(heard).toHaveBeenCalledTimes(2);
  });

  it('hears a list filling an empty one a frame after the thread, with whatever came meanwhile', () => {
    const { clock, later, frame } = clocks();
    const source = engineView(view([], { historyLoading: true }));
    const heard = vi.fn();
    screenSubscription(source.subscribe, source.getState, clock, later)(heard);
    source.set(view([], { historyLoading: true, historyFailed: false, isRunning: false }));
    source.set(view([message('a'), message('b')], { historyLoading: true }));
    frame();
    source.set(view([message('a'), message('b')]));
    expect(heard).not.toHaveBeenCalled();
    frame();
    expect(heard).toHaveBeenCalledTimes(1);
    source.set(view([message('a'), message('b'), message('c')]));
    frame();
    expect(heard).toHaveBeenCalledTimes(2);
  });

  it('a structural change delivers at once and drops the text timer, so nothing is heard twice', () => {
    const { clock, later, frame, elapse, timers } = clocks();
    const source = engineView(view([reply]));
    const heard = vi.fn();
    screenSubscription(source.subscribe, source.getState, clock, later)(heard);
    source.set(view([{ ...reply, content: 'abc' }]));
    source.set(view([{ ...reply, content: 'abc' }], { isRunning: false }));
    frame();
    expect(heard).toHaveBeenCalledTimes(1);
    expect(timers.size).toBe(0);
    elapse();
    expect(heard).toHaveBeenCalledTimes(1);
  });

  it('unsubscribing cancels what is pending and leaves the store', () => {
    const { clock, later, frames, timers } = clocks();
    const source = engineView(view([reply]));
    const stop = screenSubscription(source.subscribe, source.getState, clock, later)(vi.fn());
    source.set(view([{ ...reply, content: 'a' }]));
    source.set(view([reply, message('b')]));
    stop();
    expect([frames.size, timers.size, source.listeners.size]).toEqual([0, 0, 0]);
  });
});
