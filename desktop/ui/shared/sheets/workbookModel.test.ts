// @vitest-environment node
import ExcelJS from 'exceljs';
import { describe, expect, it } from 'vitest';
import { PREVIEW_LIMITS, type SheetModel } from './model';
import { workbookSheetModels } from './workbookModel';

async function roundTrip(fill: (sheet: ExcelJS.Worksheet) => void): Promise<SheetModel> {
  const book = new ExcelJS.Workbook();
  fill(book.addWorksheet('表一'));
  book.addWorksheet('表二');
  const loaded = new ExcelJS.Workbook();
  await loaded.xlsx.load(await book.xlsx.writeBuffer());
  return workbookSheetModels(loaded, 'first', PREVIEW_LIMITS)[0]!;
}

const cellAt = (model: SheetModel, row: number, column: number) => model.cells.find((cell) => cell.row === row && cell.column === column);

describe('workbook model', () => {
  it('formats values, resolves styles and aligns numbers right', async () => {
    const model = await roundTrip((sheet) => {
      sheet.getCell('A1').value = '标题';
      sheet.getCell('A1').font = { bold: true, size: 15, name: 'Calibri', color: { theme: 4, tint: -0.5 } as never };
      sheet.getCell('A1').fill = { type: 'pattern', pattern: 'solid', fgColor: { argb: 'FFFFFF00' } };
      sheet.getCell('A1').border = { top: { style: 'medium' }, bottom: { style: 'dashDot', color: { argb: 'FFFF0000' } } };
      sheet.getCell('B1').value = 1234.5;
      sheet.getCell('B1').numFmt = '#,##0.00';
      sheet.getCell('C1').value = { formula: 'B1*2', result: 2469 };
      sheet.getCell('D1').value = { richText: [{ text: '富' }, { text: '文本' }] };
      sheet.getCell('E1').value = true;
      sheet.getColumn(1).width = 20;
      sheet.getRow(1).height = 30;
    });
    expect(model.name).toBe('表一');
    expect([cellAt(model, 0, 1)?.text, cellAt(model, 0, 2)?.text, cellAt(model, 0, 3)?.text, cellAt(model, 0, 4)?.text]).toEqual(['1,234.50', '2469', '富文本', 'TRUE']);
    const title = model.styles[cellAt(model, 0, 0)!.style]!;
    expect(title).toMatchObject({ bold: true, sizePx: 20, fill: '#FFFF00', horizontal: 'left' });
    expect(title.borders.top).toEqual({ width: 2, style: 'solid', color: '#000000' });
    expect(title.borders.bottom).toEqual({ width: 1, style: 'dashed', color: '#FF0000' });
    expect(model.styles[cellAt(model, 0, 1)!.style]!.horizontal).toBe('right');
    expect(model.styles[cellAt(model, 0, 4)!.style]!.horizontal).toBe('center');
    expect(model.columnWidths.slice(0, 2)).toEqual([145, 68]);
    expect(model.rowHeights[0]).toBe(40);
  });

  it('cuts 10,000 rows to 500 and clips a merge that starts at row 499', async () => {
    const model = await roundTrip((sheet) => {
      for (let row = 1; row <= 10_000; row++) sheet.getCell(row, 1).value = row;
      sheet.mergeCells('B499:C502');
      sheet.getCell('B499').value = '合并';
    });
    expect(model.rowHeights).toHaveLength(500);
    expect(model.truncated).toBe(true);
    expect(model.merges).toEqual([{ row: 498, column: 1, rows: 2, columns: 2 }]);
    expect(cellAt(model, 498, 1)?.text).toBe('合并');
    // writing and reading 10,000 rows takes a few seconds on a busy machine
  }, 30_000);

  it('leaves hidden rows out and gives hidden columns no width', async () => {
    const model = await roundTrip((sheet) => {
      sheet.getCell('A1').value = 'a';
      sheet.getCell('A2').value = 'hidden';
      sheet.getCell('A3').value = 'c';
      sheet.getCell('B1').value = 'b';
      sheet.getRow(2).hidden = true;
      sheet.getColumn(2).hidden = true;
    });
    expect(model.rowHeights).toEqual([20, 20]);
    expect(cellAt(model, 1, 0)?.text).toBe('c');
    expect(model.columnWidths[1]).toBe(0);
  });
});
