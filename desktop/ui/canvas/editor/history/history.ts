import type { CanvasRecord } from '../../documents/types';
import { onlyRunStatesChanged } from './runState';

export const HISTORY_DELAY_MS = 180;
export const HISTORY_LIMIT = 50;

/** What undo restores; nodes are immutable, so entries share them. */
export type HistoryEntry = Pick<CanvasRecord, 'nodes' | 'connections' | 'chatSessions' | 'activeChatId' | 'backgroundMode' | 'showImageInfo' | 'directorMode'>;

export const entryOf = (record: CanvasRecord): HistoryEntry => ({
  nodes: record.nodes,
  connections: record.connections,
  chatSessions: record.chatSessions,
  activeChatId: record.activeChatId,
  backgroundMode: record.backgroundMode,
  showImageInfo: record.showImageInfo,
  directorMode: record.directorMode,
});

export const sameEntry = (a: HistoryEntry, b: HistoryEntry): boolean =>
  (Object.keys(a) as (keyof HistoryEntry)[]).every((key) => a[key] === b[key]);

export interface History {
  undo: HistoryEntry[];
  redo: HistoryEntry[];
}

export const emptyHistory = (): History => ({ undo: [], redo: [] });

/** Records the state from before a change; the oldest entry drops past the limit and redo clears. */
export const pushHistory = (history: History, previous: HistoryEntry): History => ({
  undo: [...history.undo, previous].slice(-HISTORY_LIMIT),
  redo: [],
});

export function undoHistory(history: History, current: HistoryEntry): { history: History; restore: HistoryEntry } | null {
  const restore = history.undo.at(-1);
  if (!restore) return null;
  return { history: { undo: history.undo.slice(0, -1), redo: [...history.redo, current] }, restore };
}

export function redoHistory(history: History, current: HistoryEntry): { history: History; restore: HistoryEntry } | null {
  const restore = history.redo.at(-1);
  if (!restore) return null;
  return { history: { undo: [...history.undo, current].slice(-HISTORY_LIMIT), redo: history.redo.slice(0, -1) }, restore };
}

/**
 * Debounces recording: the first change remembers the state before it, and 180 ms after the
 * last change that state is pushed. Restores bypass it by calling `settle` with the new base.
 */
export class HistoryRecorder {
  private base: HistoryEntry;
  private pending: HistoryEntry | null = null;
  private timer: ReturnType<typeof setTimeout> | null = null;

  constructor(
    initial: HistoryEntry,
    private readonly push: (previous: HistoryEntry) => void,
  ) {
    this.base = initial;
  }

  changed(next: HistoryEntry): void {
    if (sameEntry(next, this.base)) return;
    // a badge-only change moves the base without becoming an undo step
    if (onlyRunStatesChanged(this.base, next)) {
      this.base = next;
      return;
    }
    this.pending ??= this.base;
    this.base = next;
    if (this.timer) clearTimeout(this.timer);
    this.timer = setTimeout(() => this.flush(), HISTORY_DELAY_MS);
  }

  flush(): void {
    if (this.timer) clearTimeout(this.timer);
    this.timer = null;
    const previous = this.pending;
    this.pending = null;
    if (previous) this.push(previous);
  }

  /** Takes a state as the new base without recording it (open, undo, redo, repairs). */
  settle(entry: HistoryEntry): void {
    this.flush();
    this.base = entry;
  }

  dispose(): void {
    if (this.timer) clearTimeout(this.timer);
    this.timer = null;
  }
}
