// A CSV file as a sheet model: plain cells in default styles.
import { DEFAULT_COLUMN_PX, DEFAULT_STYLE, pointsToPx, DEFAULT_ROW_PT, styleTable, type SheetCell, type SheetLimits, type SheetModel } from '../sheets';
import { decodeCsv, parseCsv } from './csv';

export function csvModel(bytes: Uint8Array, limits: SheetLimits): SheetModel {
  const { rows, more } = parseCsv(decodeCsv(bytes), limits.maxRows);
  const widest = Math.max(0, ...rows.map((row) => row.length));
  const columns = Math.min(widest, limits.maxColumns);
  const table = styleTable();
  const cells: SheetCell[] = [];
  rows.forEach((row, rowIndex) =>
    row.slice(0, columns).forEach((text, column) => {
      if (text === '') return;
      const numeric = /^-?\d+(\.\d+)?$/.test(text.trim());
      cells.push({ row: rowIndex, column, text, style: numeric ? table.indexOf({ ...DEFAULT_STYLE, horizontal: 'right' }) : 0 });
    }),
  );
  return {
    name: '',
    columnWidths: Array.from({ length: columns }, () => DEFAULT_COLUMN_PX),
    rowHeights: rows.map(() => pointsToPx(DEFAULT_ROW_PT)),
    cells,
    merges: [],
    styles: table.styles,
    truncated: more || widest > limits.maxColumns,
  };
}
