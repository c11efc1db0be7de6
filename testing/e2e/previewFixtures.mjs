// Office, sheet and PDF files written by hand or by their libraries, for the preview checks and
// the preview benchmark.
import ExcelJS from 'exceljs';
import { strToU8, zipSync } from 'fflate';
import { utils, write } from 'xlsx';

export async function bigWorkbook() {
  const book = new ExcelJS.Workbook();
  const sheet = book.addWorksheet('明细');
  for (let row = 1; row <= 10_000; row++) sheet.getCell(row, 1).value = `第${row}行`;
  sheet.getCell('A1').font = { bold: true };
  sheet.getCell('A1').fill = { type: 'pattern', pattern: 'solid', fgColor: { argb: 'FFFFFF00' } };
  sheet.mergeCells('B499:C502');
  sheet.getCell('B499').value = '合并';
  return Buffer.from(await book.xlsx.writeBuffer());
}

export function legacyWorkbook() {
  const book = utils.book_new();
  utils.book_append_sheet(book, utils.aoa_to_sheet([['城市', '销量'], ['北京', 1200]]), '旧表');
  return Buffer.from(write(book, { type: 'buffer', bookType: 'xls' }));
}

/** A Word document whose link runs script and whose picture lives on another origin. */
export function hostileDocx(foreign) {
  const rels = (body) => `<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">${body}</Relationships>`;
  return Buffer.from(
    zipSync({
      '[Content_Types].xml': strToU8(
        '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">' +
          '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/>' +
          '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>',
      ),
      '_rels/.rels': strToU8(rels('<Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>')),
      'word/_rels/document.xml.rels': strToU8(
        rels(
          '<Relationship Id="rIdLink" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="javascript:alert(1)" TargetMode="External"/>' +
            `<Relationship Id="rIdPic" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="${foreign}/dl/pic.png" TargetMode="External"/>`,
        ),
      ),
      'word/document.xml': strToU8(
        '<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" xmlns:v="urn:schemas-microsoft-com:vml"><w:body>' +
          '<w:p><w:r><w:t>合同正文</w:t></w:r></w:p>' +
          '<w:p><w:hyperlink r:id="rIdLink"><w:r><w:t>点我</w:t></w:r></w:hyperlink></w:p>' +
          '<w:p><w:r><w:pict><v:shape style="width:100pt;height:50pt"><v:imagedata r:id="rIdPic"/></v:shape></w:pict></w:r></w:p>' +
          '</w:body></w:document>',
      ),
    }),
  );
}

/** A PDF of `pages` pages, one line of text each, written object by object. */
export function textPdf(pages) {
  const objects = ['<< /Type /Catalog /Pages 2 0 R >>', ''];
  const kids = [];
  for (let page = 1; page <= pages; page++) {
    const content = `BT /F1 24 Tf 72 720 Td (Page ${page}) Tj ET`;
    objects.push(`<< /Length ${content.length} >>\nstream\n${content}\nendstream`);
    objects.push(`<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents ${objects.length} 0 R /Resources << /Font << /F1 ${2 + pages * 2 + 1} 0 R >> >> >>`);
    kids.push(`${objects.length} 0 R`);
  }
  objects[1] = `<< /Type /Pages /Kids [${kids.join(' ')}] /Count ${pages} >>`;
  objects.push('<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>');
  let text = '%PDF-1.4\n';
  const offsets = objects.map((body, index) => {
    const at = text.length;
    text += `${index + 1} 0 obj\n${body}\nendobj\n`;
    return at;
  });
  const xref = text.length;
  text += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n${offsets.map((at) => `${String(at).padStart(10, '0')} 00000 n \n`).join('')}`;
  text += `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return Buffer.from(text, 'latin1');
}

export const deck = () => Buffer.from(zipSync({ 'ppt/slides/slide1.xml': strToU8('<p:sld><a:t>开场白</a:t></p:sld>') }));

/** A styled workbook of `rows` × 12 cells (bold headers, fills, borders, number formats, merges). */
export async function styledWorkbook(rows) {
  const book = new ExcelJS.Workbook();
  const sheet = book.addWorksheet('销售');
  const fills = ['FFFDE68A', 'FFBFDBFE', 'FFBBF7D0'];
  for (let row = 1; row <= rows; row++) {
    const values = Array.from({ length: 12 }, (_, column) => (column === 0 ? `门店${row}` : row * 31 + column * 7.25));
    const added = sheet.addRow(values);
    added.eachCell((cell, column) => {
      cell.font = { bold: row === 1, color: { argb: 'FF1F2937' } };
      cell.fill = { type: 'pattern', pattern: 'solid', fgColor: { argb: fills[(row + column) % fills.length] } };
      cell.border = { bottom: { style: 'thin' } };
      if (column > 1) cell.numFmt = '#,##0.00';
    });
    if (row % 50 === 0) sheet.mergeCells(row, 1, row + 1, 1);
  }
  return Buffer.from(await book.xlsx.writeBuffer());
}
