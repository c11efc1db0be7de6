// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { utils, write, type BookType } from 'xlsx';
import { readLegacySheets, type LegacyExtension } from './legacyWorkbook';
import { zipSync } from 'fflate';
import { PREVIEW_LIMITS, sheetText, type SheetModel } from './model';
import { SHEET_TEXTS } from './texts';

function workbookBytes(bookType: BookType, sheets: Array<[string, ReturnType<typeof utils.aoa_to_sheet>]>): Uint8Array {
  const book = utils.book_new();
  for (const [name, sheet] of sheets) utils.book_append_sheet(book, sheet, name);
  return new Uint8Array(write(book, { type: 'array', bookType }) as ArrayBuffer);
}

function textAt(model: SheetModel, row: number, column: number): string | undefined {
  return model.cells.find((cell) => cell.row === row && cell.column === column)?.text;
}

describe('legacy workbooks', () => {
  it.each<BookType>(['xls', 'xlsb', 'ods'])('%s: the first sheet with its texts, merges and alignment', (bookType) => {
    const first = utils.aoa_to_sheet([
      ['城市', '销量', '达标'],
      ['北京', 1200, true],
      ['上海', 980.5, false],
    ]);
    first['!merges'] = [{ s: { r: 0, c: 0 }, e: { r: 0, c: 1 } }];
    const bytes = workbookBytes(bookType, [
      ['销售', first],
      ['其他', utils.aoa_to_sheet([['x']])],
    ]);
    const [model, ...rest] = readLegacySheets(bytes, bookType as LegacyExtension, 'first', PREVIEW_LIMITS);
    expect(rest).toEqual([]);
    expect(model!.name).toBe('销售');
    expect(textAt(model!, 0, 0)).toBe('城市');
    expect(textAt(model!, 0, 1)).toBeUndefined();
    expect(model!.merges).toEqual([{ row: 0, column: 0, rows: 1, columns: 2 }]);
    expect(textAt(model!, 1, 1)).toBe('1200');
    expect(model!.styles[model!.cells.find((cell) => cell.text === '1200')!.style]!.horizontal).toBe('right');
    expect(model!.styles[model!.cells.find((cell) => cell.text === '北京')!.style]!.horizontal).toBe('left');
    expect(model!.truncated).toBe(false);
    expect(sheetText(model!)).toBe('城市\t\t达标\n北京\t1200\tTRUE\n上海\t980.5\tFALSE');
  });

  it('reads every sheet when asked', () => {
    const bytes = workbookBytes('xls', [
      ['一', utils.aoa_to_sheet([['a']])],
      ['二', utils.aoa_to_sheet([['b']])],
    ]);
    expect(readLegacySheets(bytes, 'xls', 'all', PREVIEW_LIMITS).map((sheet) => [sheet.name, sheetText(sheet)])).toEqual([
      ['一', 'a'],
      ['二', 'b'],
    ]);
  });

  it.each<LegacyExtension>(['xls', 'xlsb', 'ods'])('%s: cuts to the window, clips a merge crossing its last row, notes the cut', (extension) => {
    const rows = Array.from({ length: 600 }, (_, row) => [`r${row + 1}`, ...Array.from({ length: 3 }, () => 1)]);
    const sheet = utils.aoa_to_sheet(rows);
    sheet['!merges'] = [{ s: { r: 498, c: 1 }, e: { r: 503, c: 2 } }];
    const [model] = readLegacySheets(workbookBytes(extension, [['big', sheet]]), extension, 'first', PREVIEW_LIMITS);
    expect(model!.rowHeights).toHaveLength(500);
    expect(textAt(model!, 499, 0)).toBe('r500');
    expect(model!.merges).toEqual([{ row: 498, column: 1, rows: 2, columns: 2 }]);
    expect(model!.truncated).toBe(true);
  });

  it('leaves hidden rows out, gives hidden columns no width and sizes the rest', () => {
    const sheet = utils.aoa_to_sheet([['a', 'b', 'c'], ['hidden'], ['c']]);
    sheet['!rows'] = [{ hpt: 30 }, { hidden: true }];
    sheet['!cols'] = [{ wch: 20 }, { hidden: true }];
    const [model] = readLegacySheets(workbookBytes('xlsb', [['s', sheet]]), 'xlsb', 'first', PREVIEW_LIMITS);
    expect(model!.rowHeights).toEqual([40, 20]);
    expect(textAt(model!, 1, 0)).toBe('c');
    expect(model!.columnWidths[1]).toBe(0);
    expect(model!.columnWidths[0]).toBe(150);
    expect(model!.columnWidths[2]).toBe(68);
  });

  it.each<LegacyExtension>(['xlsb', 'ods'])('%s: bytes that are no package are no sheet', (extension) => {
    expect(() => readLegacySheets(new TextEncoder().encode('a,b\n1,2'), extension, 'first', PREVIEW_LIMITS)).toThrow(SHEET_TEXTS.unreadable);
  });

  it('refuses a package that inflates past what it declares before the parser sees it', () => {
    // one member declaring 1 KiB that inflates to 1 MiB of zeros
    const bomb = zipSync({ 'xl/workbook.bin': new Uint8Array(1024 * 1024) });
    const view = new DataView(bomb.buffer);
    for (let at = 0; at < bomb.byteLength - 4; at++) {
      const signature = view.getUint32(at, true);
      if (signature === 0x04034b50) view.setUint32(at + 22, 1024, true);
      if (signature === 0x02014b50) view.setUint32(at + 24, 1024, true);
    }
    expect(() => readLegacySheets(bomb, 'xlsb', 'first', PREVIEW_LIMITS)).toThrow(SHEET_TEXTS.unreadable);
  });
});
