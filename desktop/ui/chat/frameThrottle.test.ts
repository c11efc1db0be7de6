import { describe, expect, it, vi } from 'vitest';
import { oncePerFrame, type FrameClock } from './frameThrottle';

function manualClock() {
  const queued = new Map<number, () => void>();
  let next = 1;
  const clock: FrameClock = {
    request: (callback) => (queued.set(next, callback), next++),
    cancel: (handle) => void queued.delete(handle),
  };
  const frame = () => {
    const due = [...queued.values()];
    queued.clear();
    due.forEach((callback) => callback());
  };
  return { clock, frame, queued };
}

function store() {
  const listeners = new Set<() => void>();
  return {
    subscribe: (listener: () => void) => (listeners.add(listener), () => void listeners.delete(listener)),
    publish: () => listeners.forEach((listener) => listener()),
    listeners,
  };
}

describe('once per frame', () => {
  it('turns many publications within a frame into one notice, and the next frame gets its own', () => {
    const { clock, frame } = manualClock();
    const source = store();
    const heard = vi.fn();
    oncePerFrame(source.subscribe, clock)(heard);
    for (let i = 0; i < 50; i++) source.publish();
    expect(heard).not.toHaveBeenCalled();
    frame();
    expect(heard).toHaveBeenCalledTimes(1);
    frame();
    expect(heard).toHaveBeenCalledTimes(1);
    source.publish();
    frame();
    expect(heard).toHaveBeenCalledTimes(2);
  });

  it('unsubscribing cancels a pending notice and leaves the store', () => {
    const { clock, frame, queued } = manualClock();
    const source = store();
    const heard = vi.fn();
    const unsubscribe = oncePerFrame(source.subscribe, clock)(heard);
    source.publish();
    unsubscribe();
    expect(queued.size).toBe(0);
    expect(source.listeners.size).toBe(0);
    frame();
    expect(heard).not.toHaveBeenCalled();
  });
});
