// The compact sheet model every spreadsheet reader hands to the page: plain arrays that cross a
// worker boundary cheaply, never a parser's own objects. Rows and columns are window positions
// (0-based, hidden rows already left out).

export interface SheetBorder {
  width: number;
  style: 'solid' | 'double' | 'dotted' | 'dashed';
  color: string;
}

export interface SheetStyle {
  font: string;
  sizePx: number;
  bold: boolean;
  italic: boolean;
  underline: boolean;
  strike: boolean;
  color: string;
  fill: string;
  wrap: boolean;
  vertical: 'top' | 'middle' | 'bottom';
  horizontal: 'left' | 'right' | 'center' | 'justify';
  indentPx: number;
  borders: { top?: SheetBorder; right?: SheetBorder; bottom?: SheetBorder; left?: SheetBorder };
}

export interface SheetCell {
  row: number;
  column: number;
  text: string;
  style: number;
}

export interface SheetMerge {
  row: number;
  column: number;
  rows: number;
  columns: number;
}

export interface SheetModel {
  name: string;
  columnWidths: number[];
  rowHeights: number[];
  cells: SheetCell[];
  merges: SheetMerge[];
  styles: SheetStyle[];
  /** more rows or columns exist than the window holds */
  truncated: boolean;
}

export interface SheetLimits {
  maxRows: number;
  maxColumns: number;
}

/** The preview dialog's window. */
export const PREVIEW_LIMITS: SheetLimits = { maxRows: 500, maxColumns: 100 };

export const DEFAULT_COLUMN_PX = 68;
export const DEFAULT_ROW_PT = 15;

export const DEFAULT_STYLE: SheetStyle = {
  font: 'Arial, sans-serif',
  sizePx: (11 * 4) / 3,
  bold: false,
  italic: false,
  underline: false,
  strike: false,
  color: '#000000',
  fill: '#ffffff',
  wrap: false,
  vertical: 'bottom',
  horizontal: 'left',
  indentPx: 0,
  borders: {},
};

/** Excel's character width to pixels (a width of 9 characters draws 68 px). */
export function charsToPx(chars: number): number {
  return Math.floor(chars * 7 + 5);
}

export function pointsToPx(points: number): number {
  return (points * 4) / 3;
}

/** A deduplicating style table: equal styles share one index, index 0 is the default. */
export function styleTable() {
  const styles: SheetStyle[] = [DEFAULT_STYLE];
  const indexByKey = new Map<string, number>([[JSON.stringify(DEFAULT_STYLE), 0]]);
  return {
    styles,
    indexOf(style: SheetStyle): number {
      const key = JSON.stringify(style);
      let index = indexByKey.get(key);
      if (index === undefined) {
        index = styles.length;
        styles.push(style);
        indexByKey.set(key, index);
      }
      return index;
    },
  };
}

/**
 * A merge clipped to the window: rows and columns given as window positions of its first and
 * last cell (null when the range starts outside the window).
 */
export function clipMerge(
  first: { row: number | null; column: number },
  last: { row: number; column: number },
  window: { rows: number; columns: number },
): SheetMerge | null {
  if (first.row === null || first.row >= window.rows || first.column >= window.columns) return null;
  const lastRow = Math.min(last.row, window.rows - 1);
  const lastColumn = Math.min(last.column, window.columns - 1);
  const merge = { row: first.row, column: first.column, rows: lastRow - first.row + 1, columns: lastColumn - first.column + 1 };
  return merge.rows > 1 || merge.columns > 1 ? merge : null;
}

/** Drops the cells a merge covers (its anchor stays). */
export function dropCoveredCells(cells: SheetCell[], merges: SheetMerge[]): SheetCell[] {
  if (merges.length === 0) return cells;
  const covered = new Set<string>();
  for (const merge of merges) {
    for (let row = merge.row; row < merge.row + merge.rows; row++) {
      for (let column = merge.column; column < merge.column + merge.columns; column++) {
        if (row !== merge.row || column !== merge.column) covered.add(`${row}:${column}`);
      }
    }
  }
  return cells.filter((cell) => !covered.has(`${cell.row}:${cell.column}`));
}

/** The sheet as tab-separated lines (text extraction). */
export function sheetText(model: SheetModel): string {
  const lines: string[][] = [];
  for (const cell of model.cells) {
    const line = (lines[cell.row] ??= []);
    line[cell.column] = cell.text.replace(/[\t\r\n]+/g, ' ');
  }
  return Array.from(lines, (line) => Array.from(line ?? [], (text) => text ?? '').join('\t').trimEnd())
    .join('\n')
    .trim();
}
