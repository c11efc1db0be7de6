// xls, xlsb and ods workbooks, read by the `xlsx` package into the compact sheet model. Only the
// dedicated worker imports this file: the parser's flaws on crafted files stay inside it.
import { readZipEntries } from '../zip';
import { read, utils, type CellObject, type ColInfo, type RowInfo, type WorkSheet } from 'xlsx';
import {
  DEFAULT_COLUMN_PX,
  DEFAULT_ROW_PT,
  DEFAULT_STYLE,
  charsToPx,
  clipMerge,
  dropCoveredCells,
  pointsToPx,
  styleTable,
  type SheetCell,
  type SheetLimits,
  type SheetMerge,
  type SheetModel,
} from './model';
import { SHEET_TEXTS } from './texts';

export type LegacyExtension = 'xls' | 'xlsb' | 'ods';
export type SheetSelection = 'first' | 'all';

function columnWidth(info: ColInfo | undefined): number {
  if (!info) return DEFAULT_COLUMN_PX;
  if (info.hidden) return 0;
  // the files store widths in characters; the parser's pixel figure is its own estimate
  const chars = info.width ?? info.wch;
  if (chars) return charsToPx(chars);
  return info.wpx || DEFAULT_COLUMN_PX;
}

function rowHeight(info: RowInfo | undefined): number | null {
  if (info?.hidden) return null;
  if (info?.hpt) return pointsToPx(info.hpt);
  return info?.hpx || pointsToPx(DEFAULT_ROW_PT);
}

function cellText(cell: CellObject): string {
  if (cell.t === 'e') return cell.w ?? String(cell.v ?? '');
  if (cell.w !== undefined) return cell.w;
  if (cell.t === 'b') return cell.v ? 'TRUE' : 'FALSE';
  return cell.v === undefined || cell.v === null ? '' : String(cell.v);
}

function horizontalFor(cell: CellObject): 'left' | 'right' | 'center' {
  if (cell.t === 'n' || cell.t === 'd') return 'right';
  if (cell.t === 'b') return 'center';
  return 'left';
}

function lastVisibleAtOrBefore(windowRow: Array<number | null>, row: number): number | null {
  for (let at = row; at >= 0; at--) if (windowRow[at] !== null && windowRow[at] !== undefined) return windowRow[at]!;
  return null;
}

function sheetModel(name: string, sheet: WorkSheet, limits: SheetLimits): SheetModel {
  const fullRange = utils.decode_range((sheet['!fullref'] as string | undefined) ?? sheet['!ref'] ?? 'A1:A1');
  const lastRow = Math.min(fullRange.e.r, limits.maxRows - 1);
  const lastColumn = Math.min(fullRange.e.c, limits.maxColumns - 1);
  const columns = lastColumn + 1;
  const rowInfos = sheet['!rows'] ?? [];
  const colInfos = sheet['!cols'] ?? [];

  const windowRow: Array<number | null> = [];
  const rowHeights: number[] = [];
  for (let row = 0; row <= lastRow; row++) {
    const height = rowHeight(rowInfos[row]);
    windowRow.push(height === null ? null : rowHeights.length);
    if (height !== null) rowHeights.push(height);
  }

  const table = styleTable();
  const cells: SheetCell[] = [];
  for (let row = 0; row <= lastRow; row++) {
    const at = windowRow[row];
    if (at === null || at === undefined) continue;
    for (let column = 0; column < columns; column++) {
      const cell = sheet[utils.encode_cell({ r: row, c: column })] as CellObject | undefined;
      if (!cell || cell.t === 'z') continue;
      const text = cellText(cell);
      if (text === '') continue;
      const style = table.indexOf({ ...DEFAULT_STYLE, horizontal: horizontalFor(cell) });
      cells.push({ row: at, column, text, style });
    }
  }

  const merges: SheetMerge[] = [];
  for (const range of sheet['!merges'] ?? []) {
    const lastVisible = lastVisibleAtOrBefore(windowRow, Math.min(range.e.r, lastRow));
    const merge = clipMerge(
      { row: windowRow[range.s.r] ?? null, column: range.s.c },
      { row: lastVisible ?? 0, column: range.e.c },
      { rows: rowHeights.length, columns },
    );
    if (merge) merges.push(merge);
  }

  return {
    name,
    columnWidths: Array.from({ length: columns }, (_, column) => columnWidth(colInfos[column])),
    rowHeights,
    cells: dropCoveredCells(cells, merges),
    merges,
    styles: table.styles,
    truncated: fullRange.e.r >= limits.maxRows || fullRange.e.c >= limits.maxColumns,
  };
}

const ZIP_MAGIC = [0x50, 0x4b, 0x03, 0x04];

export class WorkbookRefused extends Error {}

/** xlsb and ods are zip packages: every entry is inflated once under the zip guard before the parser (which inflates on its own) sees them. */
function checkPackage(bytes: Uint8Array): void {
  // the parser reads anything it does not recognise as delimited text; a broken package is no sheet
  if (!ZIP_MAGIC.every((byte, at) => bytes[at] === byte)) throw new WorkbookRefused(SHEET_TEXTS.unreadable);
  const checked = readZipEntries(bytes, () => true);
  if (!checked.ok) throw new WorkbookRefused(checked.error === 'corrupt' || checked.error === 'unsupported' ? SHEET_TEXTS.unreadable : SHEET_TEXTS.tooLarge);
}

/** The workbook's first sheet, or all of them, each cut to the limits. */
export function readLegacySheets(
  bytes: Uint8Array,
  extension: LegacyExtension,
  selection: SheetSelection,
  limits: SheetLimits,
): SheetModel[] {
  if (extension !== 'xls') checkPackage(bytes);
  const probe = read(bytes, { type: 'array', bookSheets: true });
  const names = selection === 'first' ? probe.SheetNames.slice(0, 1) : probe.SheetNames;
  if (names.length === 0) return [];
  // xlsb keeps its merges after the rows, so cutting its rows short would lose them
  const sheetRows = extension === 'xlsb' ? 0 : limits.maxRows + 1;
  const workbook = read(bytes, { type: 'array', sheets: names, sheetRows, cellStyles: true });
  return names.filter((name) => workbook.Sheets[name]).map((name) => sheetModel(name, workbook.Sheets[name]!, limits));
}
