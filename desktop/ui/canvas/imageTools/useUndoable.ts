import { useCallback, useState } from 'react';
import { emptyUndo, recordChange, redoChange, undoChange, type UndoStack } from './undoStack';

/** A value with the dialog's bounded undo and redo; reset() starts over without history. */
export function useUndoable<T>(initial: () => T) {
  const [state, setState] = useState<{ value: T; stack: UndoStack<T> }>(() => ({ value: initial(), stack: emptyUndo<T>() }));
  const change = useCallback((next: (value: T) => T) => setState((s) => ({ value: next(s.value), stack: recordChange(s.stack, s.value) })), []);
  // Within one gesture (a drag), later moves replace the value without another history entry.
  const replace = useCallback((next: (value: T) => T) => setState((s) => ({ ...s, value: next(s.value) })), []);
  const undo = useCallback(() => setState((s) => {
    const step = undoChange(s.stack, s.value);
    return step ? { value: step.value, stack: step.stack } : s;
  }), []);
  const redo = useCallback(() => setState((s) => {
    const step = redoChange(s.stack, s.value);
    return step ? { value: step.value, stack: step.stack } : s;
  }), []);
  const reset = useCallback(() => setState({ value: initial(), stack: emptyUndo<T>() }), [initial]);
  return { value: state.value, change, replace, undo, redo, reset, canUndo: state.stack.undo.length > 0, canRedo: state.stack.redo.length > 0 };
}

/** Ctrl/Cmd+Z undoes; Ctrl/Cmd+Shift+Z and Ctrl/Cmd+Y redo. */
export function undoKey(event: { key: string; ctrlKey: boolean; metaKey: boolean; shiftKey: boolean }): 'undo' | 'redo' | null {
  if (!(event.ctrlKey || event.metaKey)) return null;
  const key = event.key.toLowerCase();
  if (key === 'y' || (key === 'z' && event.shiftKey)) return 'redo';
  return key === 'z' ? 'undo' : null;
}
