import { afterEach, describe, expect, it, vi } from 'vitest';
import { makeNode } from '../../documents/nodeTypes';
import { HISTORY_DELAY_MS, HistoryRecorder, type HistoryEntry } from './history';

const entry = (...ids: string[]): HistoryEntry => ({
  nodes: ids.map((id) => makeNode('text', id, { x: 0, y: 0 })),
  connections: [],
  chatSessions: [],
  activeChatId: null,
  backgroundMode: 'dots',
  showImageInfo: false,
  directorMode: false,
});

describe('HistoryRecorder', () => {
  afterEach(() => vi.useRealTimers());

  it('pushes the state from before a burst, 180 ms after its last change', () => {
    vi.useFakeTimers();
    const pushed: HistoryEntry[] = [];
    const start = entry('a');
    const recorder = new HistoryRecorder(start, (e) => pushed.push(e));
    recorder.changed(entry('a', 'b'));
    vi.advanceTimersByTime(HISTORY_DELAY_MS - 1);
    recorder.changed(entry('a', 'b', 'c'));
    vi.advanceTimersByTime(HISTORY_DELAY_MS - 1);
    expect(pushed).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(pushed).toEqual([start]);
  });

  it('a settled state (open, undo, redo) is not recorded, and an unchanged state records nothing', () => {
    vi.useFakeTimers();
    const pushed: HistoryEntry[] = [];
    const start = entry('a');
    const recorder = new HistoryRecorder(start, (e) => pushed.push(e));
    recorder.changed({ ...start });
    const restored = entry('z');
    recorder.settle(restored);
    recorder.changed(restored);
    vi.runAllTimers();
    expect(pushed).toEqual([]);
  });

  it('flush pushes a pending burst at once', () => {
    const pushed: HistoryEntry[] = [];
    const start = entry('a');
    const recorder = new HistoryRecorder(start, (e) => pushed.push(e));
    recorder.changed(entry('b'));
    recorder.flush();
    expect(pushed).toEqual([start]);
    recorder.dispose();
  });
});
