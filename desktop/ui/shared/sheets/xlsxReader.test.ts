// @vitest-environment node
import ExcelJS from 'exceljs';
import { strToU8, zipSync } from 'fflate';
import { describe, expect, it } from 'vitest';
import { PREVIEW_LIMITS, type SheetModel } from './model';
import { readXlsxSheets, WorkbookPartsError } from './xlsxReader';
import { declareSize } from '../zip/zipFixtures';

async function roundTrip(fill: (sheet: ExcelJS.Worksheet) => void): Promise<SheetModel> {
  const book = new ExcelJS.Workbook();
  fill(book.addWorksheet('表一'));
  book.addWorksheet('表二');
  return readXlsxSheets(new Uint8Array(await book.xlsx.writeBuffer()), 'first', PREVIEW_LIMITS)[0]!;
}

const cellAt = (model: SheetModel, row: number, column: number) => model.cells.find((cell) => cell.row === row && cell.column === column);

describe('xlsx sheet reader', () => {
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

  it('hands out the window of a long sheet before its merged ranges are read', async () => {
    const book = new ExcelJS.Workbook();
    const sheet = book.addWorksheet('长表');
    for (let row = 1; row <= 3_000; row++) sheet.getCell(row, 1).value = `第${row}行`;
    sheet.mergeCells('B2:C3');
    const firstRows: SheetModel[][] = [];
    const [complete] = readXlsxSheets(new Uint8Array(await book.xlsx.writeBuffer()), 'first', PREVIEW_LIMITS, (sheets) => firstRows.push(sheets));
    expect(firstRows).toHaveLength(1);
    expect(firstRows[0]![0]).toMatchObject({ merges: [], truncated: true });
    expect(firstRows[0]![0]!.rowHeights).toHaveLength(500);
    expect(complete).toMatchObject({ merges: [{ row: 1, column: 1, rows: 2, columns: 2 }], truncated: true });
    expect(complete!.cells).toEqual(firstRows[0]![0]!.cells);
  });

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

/** A package written by hand: one sheet whose data is `rows`, with two cell formats. */
function handWritten(rows: string, extra: Record<string, string> = {}): Uint8Array {
  return zipSync({
    'xl/workbook.xml': strToU8('<workbook xmlns:r="r"><sheets><sheet name="A&amp;B" sheetId="1" r:id="rId1"/></sheets></workbook>'),
    'xl/_rels/workbook.xml.rels': strToU8('<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>'),
    'xl/styles.xml': strToU8(
      '<styleSheet><fonts><font><sz val="11"/></font><font><b val="0"/><i/><color theme="4"/></font></fonts>' +
        '<fills><fill><patternFill patternType="none"/></fill></fills><borders><border/></borders>' +
        '<cellXfs><xf numFmtId="0" fontId="0"/><xf numFmtId="14" fontId="1"><alignment vertical="center" wrapText="1"/></xf></cellXfs></styleSheet>',
    ),
    'xl/sharedStrings.xml': strToU8('<sst><si><t>共享</t></si><si><r><t>富</t></r><r><t xml:space="preserve"> 文本</t></r><rPh><t>ふ</t></rPh></si></sst>'),
    'xl/theme/theme1.xml': strToU8('<a:theme><a:accent1><a:srgbClr val="4472C4"/></a:accent1></a:theme>'),
    'xl/worksheets/sheet1.xml': strToU8(`<worksheet><sheetData>${rows}</sheetData></worksheet>`),
    ...Object.fromEntries(Object.entries(extra).map(([name, text]) => [name, strToU8(text)])),
  });
}

describe('xlsx parts read by hand', () => {
  it.each([
    ['a shared string', '<c t="s"><v>0</v></c>', '共享'],
    ['rich text without its phonetic run', '<c t="s"><v>1</v></c>', '富 文本'],
    ['an inline string with entities', '<c t="inlineStr"><is><t>a &lt;b&gt; &#x4E2D;</t></is></c>', 'a <b> 中'],
    ['an error', '<c t="e"><v>#DIV/0!</v></c>', '#DIV/0!'],
    ['a boolean', '<c t="b"><v>1</v></c>', 'TRUE'],
    ['a formula string result', '<c t="str"><f>A1</f><v>结果</v></c>', '结果'],
    ['a date by a built-in format', '<c s="1"><v>45000</v></c>', '03-15-23'],
    ['a plain number', '<c><v>0.1</v></c>', '0.1'],
  ])('%s', (_name, cell, text) => {
    const [model] = readXlsxSheets(handWritten(`<row>${cell}</row>`), 'first', PREVIEW_LIMITS);
    expect(model!.cells[0]?.text).toBe(text);
  });

  it('names the sheet, numbers rows and cells without references and resolves theme colours', () => {
    const [model] = readXlsxSheets(handWritten('<row><c><v>1</v></c><c s="1"><v>2</v></c></row><row><c><v>3</v></c></row>'), 'first', PREVIEW_LIMITS);
    expect(model!.name).toBe('A&B');
    expect(model!.cells.map((cell) => [cell.row, cell.column, cell.text])).toEqual([[0, 0, '1'], [0, 1, '01-01-00'], [1, 0, '3']]);
    expect(model!.styles[model!.cells[1]!.style]).toMatchObject({ bold: false, italic: true, color: '#4472C4', vertical: 'middle', wrap: true });
  });

  it('refuses a package whose parts inflate beyond the limit, and one without sheets', () => {
    const bomb = declareSize(handWritten('<row><c><v>1</v></c></row>'), 300 * 1024 * 1024, (index) => index === 5);
    expect(() => readXlsxSheets(bomb, 'first', PREVIEW_LIMITS)).toThrow(WorkbookPartsError);
    const empty = zipSync({ 'xl/workbook.xml': strToU8('<workbook><sheets/></workbook>') });
    expect(() => readXlsxSheets(empty, 'first', PREVIEW_LIMITS)).toThrow(new WorkbookPartsError('no-sheet'));
  });
});
