// A bounded undo/redo stack of plain values, for the dialogs' own edits.

export const UNDO_LIMIT = 50;

export interface UndoStack<T> {
  undo: readonly T[];
  redo: readonly T[];
}

export const emptyUndo = <T>(): UndoStack<T> => ({ undo: [], redo: [] });

/** Records the value before a change; a new change clears the redo list. */
export const recordChange = <T>(stack: UndoStack<T>, previous: T): UndoStack<T> => ({
  undo: [...stack.undo, previous].slice(-UNDO_LIMIT),
  redo: [],
});

export function undoChange<T>(stack: UndoStack<T>, current: T): { stack: UndoStack<T>; value: T } | null {
  if (stack.undo.length === 0) return null;
  return { stack: { undo: stack.undo.slice(0, -1), redo: [...stack.redo, current] }, value: stack.undo[stack.undo.length - 1] };
}

export function redoChange<T>(stack: UndoStack<T>, current: T): { stack: UndoStack<T>; value: T } | null {
  if (stack.redo.length === 0) return null;
  return { stack: { undo: [...stack.undo, current].slice(-UNDO_LIMIT), redo: stack.redo.slice(0, -1) }, value: stack.redo[stack.redo.length - 1] };
}
