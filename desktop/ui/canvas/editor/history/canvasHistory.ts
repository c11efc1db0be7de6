import { useCanvasStore } from '../../documents/canvasStore';
import { editCanvas, latestCanvas } from '../state/canvasEdits';
import { clearTransient, useEditorStore } from '../state/editorStore';
import { withCurrentRunStates } from './runState';
import { emptyHistory, entryOf, HistoryRecorder, pushHistory, redoHistory, undoHistory, type History, type HistoryEntry } from './history';

export interface CanvasHistory {
  undo(): void;
  redo(): void;
  /** Forgets everything: the current state becomes the start (open, re-open). */
  reset(): void;
  dispose(): void;
}

/** Records the canvas's user-visible state 180 ms after each burst of changes. */
export function attachHistory(canvasId: string): CanvasHistory {
  const current = (): HistoryEntry | null => {
    const record = latestCanvas(canvasId);
    return record ? entryOf(record) : null;
  };
  const setHistory = (history: History) => useEditorStore.setState({ history });
  const recorder = new HistoryRecorder(current() ?? entryOf({ nodes: [], connections: [] } as never), (previous) =>
    setHistory(pushHistory(useEditorStore.getState().history, previous)),
  );
  const unsubscribe = useCanvasStore.subscribe(() => {
    const entry = current();
    if (entry) recorder.changed(entry);
  });

  const restore = (step: typeof undoHistory) => {
    recorder.flush();
    const now = current();
    if (!now) return;
    const result = step(useEditorStore.getState().history, now);
    if (!result) return;
    if (!editCanvas(canvasId, () => withCurrentRunStates(result.restore, now))) return;
    recorder.settle(current()!);
    setHistory(result.history);
    clearTransient();
  };

  return {
    undo: () => restore(undoHistory),
    redo: () => restore(redoHistory),
    reset: () => {
      const now = current();
      if (now) recorder.settle(now);
      setHistory(emptyHistory());
    },
    dispose: () => {
      unsubscribe();
      recorder.dispose();
    },
  };
}
