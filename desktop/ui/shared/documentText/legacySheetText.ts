// Text of xls, xlsb and ods workbooks: read in the legacy workbook worker (zip guard and time
// limit inside), then each sheet as "# {name}" and CSV, like xlsx.
import { readLegacyWorkbook, type LegacyExtension, type SheetModel } from '../sheets';
import { csvCell } from './documentText';

// far more than a 30,000-character context can hold
const TEXT_LIMITS = { maxRows: 5_000, maxColumns: 200 };

export function sheetText(sheet: Pick<SheetModel, 'name' | 'cells'>): string {
  const rows: string[][] = [];
  for (const cell of sheet.cells) (rows[cell.row] ??= [])[cell.column] = cell.text;
  const lines = Array.from(rows, (row) => Array.from(row ?? [], (value) => csvCell(value ?? '')).join(','));
  return `# ${sheet.name}\n${lines.join('\n')}`;
}

export async function legacySheetText(bytes: Uint8Array, extension: LegacyExtension): Promise<string> {
  // the worker takes the buffer over: hand it a copy of its own
  const sheets = await readLegacyWorkbook(bytes.slice().buffer, { extension, selection: 'all', limits: TEXT_LIMITS });
  return sheets.map(sheetText).join('\n\n');
}
