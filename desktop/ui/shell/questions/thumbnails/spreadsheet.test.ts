import ExcelJS from 'exceljs';
import { describe, expect, it } from 'vitest';
import { readFirstSheet } from './spreadsheet';

describe('reading the first sheet', () => {
  it('keeps the name, the used range and the texts of the first 18 rows', async () => {
    const workbook = new ExcelJS.Workbook();
    const sheet = workbook.addWorksheet('月度销售');
    workbook.addWorksheet('其他').getCell('A1').value = 'ignored';
    for (let row = 1; row <= 20; row++) sheet.getRow(row).values = [`r${row}`, row, { richText: [{ text: '富' }, { text: '文本' }] }];
    sheet.getCell('D2').value = { formula: 'B2*2', result: 4 };
    const bytes = (await workbook.xlsx.writeBuffer()) as ArrayBuffer;
    const preview = (await readFirstSheet(bytes))!;
    expect([preview.name, preview.usedColumns, preview.usedRows]).toEqual(['月度销售', 4, 20]);
    expect([preview.cell(1, 1), preview.cell(18, 2), preview.cell(1, 3), preview.cell(2, 4)]).toEqual(['r1', '18', '富文本', '4']);
    expect(preview.cell(19, 1)).toBe('');
  });

  it('fails on a file that is not a workbook', async () => {
    await expect(readFirstSheet(new TextEncoder().encode('not a zip').buffer as ArrayBuffer)).rejects.toBeTruthy();
  });
});
