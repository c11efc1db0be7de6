// xlsx and xlsm workbooks read by exceljs into the compact sheet model, with resolved styles.
import type { Cell, Row, Workbook, Worksheet } from 'exceljs';
import { resolveColour, themeColours, type SheetColour } from './colours';
import {
  DEFAULT_COLUMN_PX,
  DEFAULT_ROW_PT,
  DEFAULT_STYLE,
  charsToPx,
  clipMerge,
  dropCoveredCells,
  pointsToPx,
  styleTable,
  type SheetBorder,
  type SheetCell,
  type SheetLimits,
  type SheetMerge,
  type SheetModel,
  type SheetStyle,
} from './model';
import { formatValue } from './numberFormat';

type Side = 'top' | 'right' | 'bottom' | 'left';
type RawBorder = { style?: string; color?: SheetColour } | undefined;
type RawStyle = Partial<Cell['style']>;

function borderOf(raw: RawBorder, theme: string[]): SheetBorder | undefined {
  if (!raw?.style) return undefined;
  const kind = raw.style;
  return {
    width: kind === 'thick' || kind === 'double' ? 3 : kind.startsWith('medium') ? 2 : 1,
    style: kind === 'double' ? 'double' : kind === 'dotted' || kind === 'hair' ? 'dotted' : /dash/i.test(kind) ? 'dashed' : 'solid',
    color: resolveColour(raw.color, theme) ?? '#000000',
  };
}

function horizontalOf(value: unknown, raw: RawStyle): SheetStyle['horizontal'] {
  const wanted = raw.alignment?.horizontal;
  if (wanted === 'left' || wanted === 'right' || wanted === 'center' || wanted === 'justify') return wanted;
  if (typeof value === 'number' || value instanceof Date) return 'right';
  if (typeof value === 'boolean') return 'center';
  return 'left';
}

function styleOf(value: unknown, raw: RawStyle, theme: string[]): SheetStyle {
  const font = raw.font ?? {};
  const fill = raw.fill?.type === 'pattern' && raw.fill.pattern === 'solid' ? resolveColour(raw.fill.fgColor as SheetColour, theme) : null;
  const vertical = raw.alignment?.vertical;
  const borders: SheetStyle['borders'] = {};
  for (const side of ['top', 'right', 'bottom', 'left'] as Side[]) {
    const border = borderOf(raw.border?.[side] as RawBorder, theme);
    if (border) borders[side] = border;
  }
  return {
    font: font.name ? `"${font.name.replace(/"/g, '')}", ${DEFAULT_STYLE.font}` : DEFAULT_STYLE.font,
    sizePx: pointsToPx(font.size ?? 11),
    bold: Boolean(font.bold),
    italic: Boolean(font.italic),
    underline: Boolean(font.underline),
    strike: Boolean(font.strike),
    color: resolveColour(font.color as SheetColour, theme) ?? DEFAULT_STYLE.color,
    fill: fill ?? DEFAULT_STYLE.fill,
    wrap: Boolean(raw.alignment?.wrapText),
    vertical: vertical === 'middle' ? 'middle' : vertical === 'top' ? 'top' : 'bottom',
    horizontal: horizontalOf(value, raw),
    indentPx: raw.alignment?.indent ? raw.alignment.indent * 12 + 2 : 0,
    borders,
  };
}

/** The value a cell shows: formula results, rich text joined, errors as their text. */
function cellValue(cell: Cell): unknown {
  const value = cell.value as unknown;
  if (value === null || value === undefined || typeof value !== 'object' || value instanceof Date) return value;
  const record = value as { richText?: Array<{ text: string }>; result?: unknown; error?: string; text?: unknown };
  if (Array.isArray(record.richText)) return record.richText.map((part) => part.text).join('');
  if ('result' in record) {
    const result = record.result as { error?: string } | unknown;
    return result && typeof result === 'object' && 'error' in (result as object) ? (result as { error: string }).error : result;
  }
  if (typeof record.error === 'string') return record.error;
  if (record.text !== undefined) return typeof record.text === 'object' ? cellValue({ value: record.text } as Cell) : record.text;
  return '';
}

function rowHeightPx(row: Row, sheet: Worksheet): number | null {
  if (row.hidden) return null;
  const points = row.height || sheet.properties.defaultRowHeight || DEFAULT_ROW_PT;
  return pointsToPx(points);
}

interface Range {
  top: number;
  left: number;
  bottom: number;
  right: number;
}

function mergeRanges(sheet: Worksheet): Range[] {
  const merges = (sheet as unknown as { _merges?: Record<string, { model?: Range } & Partial<Range>> })._merges ?? {};
  return Object.values(merges).map((range) => (range.model ?? (range as Range)));
}

/** The anchor of a clipped merge takes the borders of the range's last row and column. */
function anchorStyle(base: SheetStyle, sheet: Worksheet, range: Range, last: { row: number; column: number }, theme: string[]): SheetStyle {
  const bottom = borderOf(sheet.getCell(last.row, range.left).style.border?.bottom as RawBorder, theme);
  const right = borderOf(sheet.getCell(range.top, last.column).style.border?.right as RawBorder, theme);
  return { ...base, borders: { ...base.borders, bottom, right } };
}

/** The workbook's first sheet, or all of them, each cut to the limits. */
export function workbookSheetModels(workbook: Workbook, selection: 'first' | 'all', limits: SheetLimits): SheetModel[] {
  const themes = (workbook as unknown as { _themes?: Record<string, string> })._themes ?? {};
  const theme = themeColours(themes.theme1 ?? Object.values(themes)[0] ?? '');
  const sheets = selection === 'first' ? workbook.worksheets.slice(0, 1) : workbook.worksheets;
  return sheets.map((sheet) => sheetModel(sheet, theme, limits));
}

function sheetModel(sheet: Worksheet, theme: string[], limits: SheetLimits): SheetModel {
  const lastRow = Math.min(sheet.rowCount, limits.maxRows);
  const columns = Math.min(Math.max(sheet.columnCount, 1), limits.maxColumns);

  const windowRow = new Map<number, number>();
  const rowHeights: number[] = [];
  for (let row = 1; row <= lastRow; row++) {
    const height = rowHeightPx(sheet.getRow(row), sheet);
    if (height === null) continue;
    windowRow.set(row, rowHeights.length);
    rowHeights.push(height);
  }

  const table = styleTable();
  const cells: SheetCell[] = [];
  const anchors = new Map<string, Range>();
  const merges: SheetMerge[] = [];
  for (const range of mergeRanges(sheet)) {
    let lastVisible = Math.min(range.bottom, lastRow);
    while (lastVisible >= range.top && !windowRow.has(lastVisible)) lastVisible--;
    const merge = clipMerge(
      { row: windowRow.get(range.top) ?? null, column: range.left - 1 },
      { row: windowRow.get(lastVisible) ?? 0, column: range.right - 1 },
      { rows: rowHeights.length, columns },
    );
    if (!merge) continue;
    merges.push(merge);
    anchors.set(`${range.top}:${range.left}`, { ...range, bottom: lastVisible, right: Math.min(range.right, columns) });
  }

  for (const [row, at] of windowRow) {
    sheet.getRow(row).eachCell({ includeEmpty: false }, (cell, column) => {
      if (column > columns) return;
      const value = cellValue(cell);
      const text = formatValue(value, cell.numFmt);
      const range = anchors.get(`${row}:${column}`);
      let style = styleOf(value, cell.style, theme);
      if (range) style = anchorStyle(style, sheet, range, { row: range.bottom, column: range.right }, theme);
      const index = table.indexOf(style);
      if (text === '' && index === 0) return;
      cells.push({ row: at, column: column - 1, text, style: index });
    });
  }

  const defaultWidth = sheet.properties.defaultColWidth ? charsToPx(sheet.properties.defaultColWidth) : DEFAULT_COLUMN_PX;
  return {
    name: sheet.name,
    columnWidths: Array.from({ length: columns }, (_, index) => {
      const column = sheet.getColumn(index + 1);
      if (column.hidden) return 0;
      return column.width ? charsToPx(column.width) : defaultWidth;
    }),
    rowHeights,
    cells: dropCoveredCells(cells, merges),
    merges,
    styles: table.styles,
    truncated: sheet.rowCount > limits.maxRows || sheet.columnCount > limits.maxColumns,
  };
}
