// xlsx and xlsm workbooks read straight from their package parts into the compact sheet model.
// Only the parts a preview needs are inflated (under the zip guard), and a sheet's rows are
// scanned only as far as the window reaches: a large workbook shows in a fraction of the time a
// full object model of every cell would take.
import { themeColours } from './colours';
import {
  DEFAULT_COLUMN_PX,
  DEFAULT_ROW_PT,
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
import { formatValue } from './numberFormat';
import { anchorStyle, styleOf, type RawStyle } from './cellStyle';
import { readStyles } from './xlsxStyles';
import { blockOf, decodeXml, elements, firstElement, runsText } from './xmlScan';
import { entryPieces, failure, listZipEntries, readZipTexts, type ZipEntry, type ZipError } from '../zip';
import { splitSheet } from './sheetStream';

export class WorkbookPartsError extends Error {
  constructor(readonly reason: ZipError | 'no-sheet') {
    super(reason);
  }
}

interface SheetRef {
  name: string;
  path: string;
}

function sheetRefs(workbook: string, rels: string): SheetRef[] {
  const targets = new Map<string, string>();
  for (const { attrs } of elements(rels, 'Relationship')) {
    const target = attrs.Target ?? '';
    targets.set(attrs.Id ?? '', target.startsWith('/') ? target.slice(1) : `xl/${target}`);
  }
  const refs: SheetRef[] = [];
  for (const { attrs } of elements(blockOf(workbook, 'sheets'), 'sheet')) {
    const id = Object.entries(attrs).find(([key]) => key === 'r:id' || key.endsWith(':id'))?.[1];
    const path = id ? targets.get(id) : undefined;
    if (path) refs.push({ name: attrs.name ?? '', path });
  }
  return refs;
}

function sharedStrings(xml: string): string[] {
  return [...elements(xml, 'si')].map(({ body }) => runsText(body));
}

/** "BC12" → column 55 (1-based) and row 12; 0 for a missing part. */
function cellAddress(ref: string): { row: number; column: number } {
  const match = /^\$?([A-Z]+)\$?(\d*)$/i.exec(ref);
  if (!match) return { row: 0, column: 0 };
  let column = 0;
  for (const letter of match[1]!.toUpperCase()) column = column * 26 + letter.charCodeAt(0) - 64;
  return { row: Number(match[2] || 0), column };
}

function rangeOf(ref: string) {
  const [from, to = from] = ref.split(':');
  const first = cellAddress(from!);
  const last = cellAddress(to!);
  return { top: first.row, left: first.column, bottom: last.row, right: last.column };
}

/** The value a cell shows: shared and inline strings, booleans, errors, cached formula results. */
function cellValue(attrs: Record<string, string>, body: string, strings: string[]): unknown {
  const type = attrs.t ?? 'n';
  if (type === 'inlineStr') return runsText(blockOf(body, 'is'));
  const raw = firstElement(body, 'v')?.body;
  if (raw === undefined) return body.includes('<f') ? '' : undefined;
  const text = decodeXml(raw);
  switch (type) {
    case 's':
      return strings[Number(text)] ?? '';
    case 'b':
      return text === '1' || text === 'true';
    case 'str':
    case 'e':
      return text;
    case 'd':
      return new Date(text);
    default: {
      const number = Number(text);
      return Number.isFinite(number) ? number : text;
    }
  }
}

interface Column {
  width?: number;
  hidden: boolean;
  style?: number;
}

function columnsOf(xml: string): Map<number, Column> {
  const columns = new Map<number, Column>();
  for (const { attrs } of elements(blockOf(xml, 'cols'), 'col')) {
    const column: Column = {
      width: attrs.width ? Number(attrs.width) : undefined,
      hidden: attrs.hidden === '1' || attrs.hidden === 'true',
      style: attrs.style ? Number(attrs.style) : undefined,
    };
    const last = Math.min(Number(attrs.max ?? attrs.min), 16_384);
    for (let at = Number(attrs.min); at <= last; at++) columns.set(at, column);
  }
  return columns;
}

interface ReadContext {
  strings: string[];
  styles: RawStyle[];
  theme: string[];
  limits: SheetLimits;
}

interface RowCell {
  row: number;
  column: number;
  value: unknown;
  style: number;
}

export function sheetModelFromXml(name: string, xml: string, context: ReadContext): SheetModel {
  const { limits, styles, theme, strings } = context;
  const format = firstElement(xml, 'sheetFormatPr')?.attrs ?? {};
  const defaultRowPt = Number(format.defaultRowHeight) || DEFAULT_ROW_PT;
  const defaultWidth = format.defaultColWidth ? charsToPx(Number(format.defaultColWidth)) : DEFAULT_COLUMN_PX;
  const dimension = rangeOf(firstElement(xml, 'dimension')?.attrs.ref ?? 'A1');
  const columnsDefined = columnsOf(xml);

  const dataStart = xml.indexOf('<sheetData');
  const dataEnd = dataStart < 0 ? -1 : xml.indexOf('</sheetData>', dataStart);
  const rowHeightByNumber = new Map<number, number | null>();
  const rowCells: RowCell[] = [];
  const styleAt = new Map<string, number>();
  let lastRowNumber = 0;
  let widest = 0;
  let pastWindow = false;
  if (dataStart >= 0) {
    const data = dataEnd < 0 ? xml.slice(dataStart) : xml.slice(dataStart, dataEnd);
    for (const row of elements(data, 'row')) {
      const number = Number(row.attrs.r) || lastRowNumber + 1;
      lastRowNumber = number;
      if (number > limits.maxRows) {
        pastWindow = true;
        break;
      }
      const hidden = row.attrs.hidden === '1' || row.attrs.hidden === 'true';
      rowHeightByNumber.set(number, hidden ? null : pointsToPx(Number(row.attrs.ht) || defaultRowPt));
      const rowStyle = row.attrs.customFormat === '1' && row.attrs.s ? Number(row.attrs.s) : undefined;
      let column = 0;
      for (const cell of elements(row.body, 'c')) {
        column = cell.attrs.r ? cellAddress(cell.attrs.r).column : column + 1;
        widest = Math.max(widest, column);
        const style = cell.attrs.s !== undefined ? Number(cell.attrs.s) : (rowStyle ?? columnsDefined.get(column)?.style ?? 0);
        styleAt.set(`${number}:${column}`, style);
        const value = cellValue(cell.attrs, cell.body, strings);
        if (value !== undefined) rowCells.push({ row: number, column, value, style });
      }
    }
  }

  const rowCount = Math.max(lastRowNumber, pastWindow ? limits.maxRows + 1 : 0, dimension.bottom);
  const columnCount = Math.max(widest, dimension.right);
  const lastRow = Math.min(pastWindow ? limits.maxRows : lastRowNumber, limits.maxRows);
  const columns = Math.min(Math.max(columnCount, 1), limits.maxColumns);

  const windowRow = new Map<number, number>();
  const rowHeights: number[] = [];
  for (let row = 1; row <= lastRow; row++) {
    const height = rowHeightByNumber.has(row) ? rowHeightByNumber.get(row)! : pointsToPx(defaultRowPt);
    if (height === null) continue;
    windowRow.set(row, rowHeights.length);
    rowHeights.push(height);
  }

  const rawStyleAt = (row: number, column: number) => styles[styleAt.get(`${row}:${column}`) ?? columnsDefined.get(column)?.style ?? 0] ?? {};
  const anchors = new Map<string, ReturnType<typeof rangeOf>>();
  const merges: SheetMerge[] = [];
  const mergeBlock = dataEnd < 0 ? '' : (firstElement(xml, 'mergeCells', dataEnd)?.body ?? '');
  for (const { attrs } of elements(mergeBlock, 'mergeCell')) {
    const range = rangeOf(attrs.ref ?? '');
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

  const table = styleTable();
  const cells: SheetCell[] = [];
  for (const cell of rowCells) {
    const at = windowRow.get(cell.row);
    if (at === undefined || cell.column > columns) continue;
    const raw = styles[cell.style] ?? {};
    const text = formatValue(cell.value, raw.numFmt);
    const range = anchors.get(`${cell.row}:${cell.column}`);
    let style = styleOf(cell.value, raw, theme);
    if (range) style = anchorStyle(style, rawStyleAt(range.bottom, range.left), rawStyleAt(range.top, range.right), theme);
    const index = table.indexOf(style);
    if (text === '' && index === 0) continue;
    cells.push({ row: at, column: cell.column - 1, text, style: index });
  }

  return {
    name,
    columnWidths: Array.from({ length: columns }, (_, index) => {
      const column = columnsDefined.get(index + 1);
      if (column?.hidden) return 0;
      return column?.width ? charsToPx(column.width) : defaultWidth;
    }),
    rowHeights,
    cells: dropCoveredCells(cells, merges),
    merges,
    styles: table.styles,
    truncated: rowCount > limits.maxRows || columnCount > limits.maxColumns,
  };
}

const META_PARTS = new Set(['xl/workbook.xml', 'xl/_rels/workbook.xml.rels', 'xl/styles.xml', 'xl/sharedStrings.xml', 'xl/theme/theme1.xml']);

function read(bytes: Uint8Array, wanted: (name: string) => boolean): Map<string, string> {
  const parts = readZipTexts(bytes, wanted);
  if (!parts.ok) throw new WorkbookPartsError(parts.error);
  return parts.value;
}

/** A sheet part's text as far as the window needs, telling `onHead` when the rows are in. */
function sheetText(bytes: Uint8Array, entry: ZipEntry | undefined, limits: SheetLimits, onHead?: (head: string) => void): string {
  if (!entry) return '';
  try {
    const split = splitSheet(entryPieces(bytes, entry), limits.maxRows);
    if (split.cut) onHead?.(split.head);
    return split.head + split.rest();
  } catch (error) {
    throw new WorkbookPartsError(failure(error).error);
  }
}

/**
 * The workbook's first sheet, or all of them, each cut to the limits; throws `WorkbookPartsError`.
 * For a long first sheet `onFirstRows` gets its rows before the parts after them (merged ranges)
 * have been unpacked.
 */
export function readXlsxSheets(
  bytes: Uint8Array,
  selection: 'first' | 'all',
  limits: SheetLimits,
  onFirstRows?: (sheets: SheetModel[]) => void,
): SheetModel[] {
  const listed = listZipEntries(bytes);
  if (!listed.ok) throw new WorkbookPartsError(listed.error);
  const meta = read(bytes, (name) => META_PARTS.has(name));
  const refs = sheetRefs(meta.get('xl/workbook.xml') ?? '', meta.get('xl/_rels/workbook.xml.rels') ?? '');
  const chosen = selection === 'first' ? refs.slice(0, 1) : refs;
  if (chosen.length === 0) throw new WorkbookPartsError('no-sheet');
  const entries = new Map(listed.value.map((entry) => [entry.name, entry]));
  const context: ReadContext = {
    strings: sharedStrings(meta.get('xl/sharedStrings.xml') ?? ''),
    styles: readStyles(meta.get('xl/styles.xml') ?? ''),
    theme: themeColours(meta.get('xl/theme/theme1.xml') ?? ''),
    limits,
  };
  return chosen.map((ref, index) => {
    const early = index === 0 && chosen.length === 1 ? onFirstRows : undefined;
    const text = sheetText(bytes, entries.get(ref.path), limits, early && ((head) => early([sheetModelFromXml(ref.name, head, context)])));
    return sheetModelFromXml(ref.name, text, context);
  });
}
