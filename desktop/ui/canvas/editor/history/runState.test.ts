import { describe, expect, it, vi } from 'vitest';
import { makeNode } from '../../documents/nodeTypes';
import type { CanvasNode } from '../../documents/types';
import { HistoryRecorder, type HistoryEntry } from './history';
import { onlyRunStatesChanged, withCurrentRunStates } from './runState';

const node = (id: string, metadata: CanvasNode['metadata'] = {}): CanvasNode => ({ ...makeNode('image', id, { x: 0, y: 0 }), metadata });
const [connections, chatSessions] = [[], []];
const entry = (...nodes: CanvasNode[]): HistoryEntry => ({
  nodes,
  connections,
  chatSessions,
  activeChatId: null,
  backgroundMode: 'dots',
  showImageInfo: false,
  directorMode: false,
});

describe('run badges and undo', () => {
  const a = node('a', { content: 'x' });
  it.each([
    ['a badge set', entry(a), entry({ ...a, metadata: { content: 'x', runState: 'running' } }), true],
    ['a badge cleared', entry({ ...a, metadata: { content: 'x', runState: 'queued' } }), entry(a), true],
    ['content changed with the badge', entry(a), entry({ ...a, metadata: { content: 'y', runState: 'running' } }), false],
    ['a node moved', entry(a), entry({ ...a, position: { x: 5, y: 0 } }), false],
    ['a node added', entry(a), entry(a, node('b')), false],
    ['the look changed', entry(a), { ...entry(a), backgroundMode: 'lines' as const }, false],
  ])('%s', (_, base, next, expected) => {
    expect(onlyRunStatesChanged(base, next)).toBe(expected);
  });

  it('a run that only sets badges leaves no undo step', () => {
    vi.useFakeTimers();
    const pushed: HistoryEntry[] = [];
    const recorder = new HistoryRecorder(entry(a), (e) => pushed.push(e));
    recorder.changed(entry({ ...a, metadata: { content: 'x', runState: 'queued' } }));
    recorder.changed(entry({ ...a, metadata: { content: 'x', runState: 'running' } }));
    recorder.changed(entry(a));
    vi.runAllTimers();
    vi.useRealTimers();
    expect(pushed).toEqual([]);
  });

  it('undo restores the content but keeps the badges of now', () => {
    const before = entry({ ...a, metadata: { content: 'old', runState: 'running' } }, node('b', { runState: 'queued' }), node('gone', { runState: 'queued' }));
    const now = entry({ ...a, metadata: { content: 'new', runState: 'error' } }, node('b'));
    const restored = withCurrentRunStates(before, now);
    expect(restored.nodes.map((n) => n.metadata)).toEqual([{ content: 'old', runState: 'error' }, {}, {}]);
  });
});
