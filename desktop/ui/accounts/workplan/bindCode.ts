// The 8-cell bind code: typed or pasted text is upper-cased and kept to letters and digits.

export const CODE_LENGTH = 8;

export const emptyCells = (): string[] => Array.from({ length: CODE_LENGTH }, () => '');

export const normaliseCode = (text: string): string => text.toUpperCase().replace(/[^A-Z0-9]/g, '');

export interface CellEdit {
  cells: string[];
  focus: number;
}

/** Input into cell `index`: one character moves on; several fill onwards; empty clears the cell. */
export function typeInto(cells: string[], index: number, text: string): CellEdit {
  const chars = normaliseCode(text).split('');
  const next = [...cells];
  if (chars.length === 0) {
    next[index] = '';
    return { cells: next, focus: index };
  }
  let at = index;
  for (const char of chars) {
    if (at >= CODE_LENGTH) break;
    next[at] = char;
    at += 1;
  }
  return { cells: next, focus: Math.min(at, CODE_LENGTH - 1) };
}

/** Backspace: clears the cell, or when it is empty the previous one, moving there. */
export function backspace(cells: string[], index: number): CellEdit {
  const next = [...cells];
  if (next[index]) {
    next[index] = '';
    return { cells: next, focus: index };
  }
  if (index === 0) return { cells: next, focus: 0 };
  next[index - 1] = '';
  return { cells: next, focus: index - 1 };
}

export const isFull = (cells: string[]): boolean => cells.every((cell) => cell !== '');

/** What was typed into a cell that already held `previous` (the caret may sit before or after it). */
export function typedText(previous: string, value: string): string {
  if (!previous || value.length <= previous.length) return value;
  return value.replace(previous, '');
}
