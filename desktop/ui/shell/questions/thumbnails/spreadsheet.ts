import { drawSheetPreview, SHEET_CANVAS, type SheetPreview } from './sheetDrawing';

const ROWS_READ = 18;

function cellText(value: unknown): string {
  if (value === null || value === undefined) return '';
  if (value instanceof Date) return value.toISOString().slice(0, 10);
  if (typeof value === 'object') {
    const rich = value as { text?: unknown; result?: unknown; richText?: Array<{ text: string }> };
    if (Array.isArray(rich.richText)) return rich.richText.map((part) => part.text).join('');
    if (rich.text !== undefined) return String(rich.text);
    if (rich.result !== undefined) return String(rich.result);
    return '';
  }
  return String(value);
}

/** The first sheet of an xlsx workbook, first rows only. */
export async function readFirstSheet(bytes: ArrayBuffer): Promise<SheetPreview | null> {
  const { default: ExcelJS } = await import('exceljs');
  const workbook = new ExcelJS.Workbook();
  await workbook.xlsx.load(bytes);
  const sheet = workbook.worksheets[0];
  if (!sheet) return null;
  const texts = new Map<string, string>();
  for (let row = 1; row <= Math.min(ROWS_READ, sheet.rowCount); row++) {
    sheet.getRow(row).eachCell({ includeEmpty: false }, (cell, column) => texts.set(`${row}:${column}`, cellText(cell.value)));
  }
  return {
    name: sheet.name,
    usedColumns: sheet.columnCount,
    usedRows: sheet.rowCount,
    cell: (row, column) => texts.get(`${row}:${column}`) ?? '',
  };
}

export async function spreadsheetThumbnail(bytes: ArrayBuffer): Promise<string | null> {
  const sheet = await readFirstSheet(bytes);
  if (!sheet) return null;
  const canvas = document.createElement('canvas');
  canvas.width = SHEET_CANVAS.width;
  canvas.height = SHEET_CANVAS.height;
  const ctx = canvas.getContext('2d');
  if (!ctx) return null;
  drawSheetPreview(ctx, sheet);
  return canvas.toDataURL('image/png');
}
