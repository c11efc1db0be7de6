// Office, sheet, PDF and sound files written by hand or by their libraries, for the preview checks and
// the preview benchmark.
import ExcelJS from 'exceljs';
import { crc32, deflateRawSync } from 'node:zlib';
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

/** A PDF of `pages` pages, one line of text each, written object by object; `locked` asks for a password. */
export function textPdf(pages, { locked = false } = {}) {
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
  // keys that match no password: the reader cannot open the file with the empty one
  const lock = locked ? ` /Encrypt << /Filter /Standard /V 1 /R 2 /O <${'ab'.repeat(32)}> /U <${'cd'.repeat(32)}> /P -4 >> /ID [<${'01'.repeat(16)}> <${'01'.repeat(16)}>]` : '';
  text += `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R${lock} >>\nstartxref\n${xref}\n%%EOF\n`;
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

/**
 * A workbook whose sheet is 300 MiB of zeros packed small (by the platform's deflate: the script
 * one takes many seconds). `lying` declares a 1 KiB unpacked sheet, found out while inflating;
 * the honest declaration is refused before anything is inflated.
 */
export function zipBomb({ lying }) {
  const zeros = Buffer.alloc(300 * 1024 * 1024);
  bombSheet ??= { data: deflateRawSync(zeros, { level: 1 }), crc: crc32(zeros), size: zeros.length };
  return storedZip([
    { name: 'xl/workbook.xml', text: '<workbook xmlns:r="r"><sheets><sheet name="炸弹" sheetId="1" r:id="rId1"/></sheets></workbook>' },
    { name: 'xl/_rels/workbook.xml.rels', text: '<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>' },
    { name: 'xl/worksheets/sheet1.xml', deflated: { ...bombSheet, size: lying ? 1024 : bombSheet.size } },
  ]);
}
let bombSheet;

// a zip of text entries stored as they are and entries deflated beforehand
function storedZip(entries) {
  const locals = [];
  const centrals = [];
  let offset = 0;
  for (const entry of entries) {
    const name = Buffer.from(entry.name);
    const plain = entry.text === undefined ? null : Buffer.from(entry.text);
    const data = plain ?? entry.deflated.data;
    const fields = { method: plain ? 0 : 8, crc: plain ? crc32(plain) : entry.deflated.crc, packed: data.length, size: plain ? plain.length : entry.deflated.size };
    const local = Buffer.alloc(30);
    local.writeUInt32LE(0x04034b50, 0);
    local.writeUInt16LE(20, 4);
    local.writeUInt16LE(0x800, 6);
    local.writeUInt16LE(fields.method, 8);
    local.writeUInt32LE(fields.crc, 14);
    local.writeUInt32LE(fields.packed, 18);
    local.writeUInt32LE(fields.size, 22);
    local.writeUInt16LE(name.length, 26);
    const central = Buffer.alloc(46);
    central.writeUInt32LE(0x02014b50, 0);
    central.writeUInt16LE(20, 4);
    central.writeUInt16LE(20, 6);
    central.writeUInt16LE(0x800, 8);
    central.writeUInt16LE(fields.method, 10);
    central.writeUInt32LE(fields.crc, 16);
    central.writeUInt32LE(fields.packed, 20);
    central.writeUInt32LE(fields.size, 24);
    central.writeUInt16LE(name.length, 28);
    central.writeUInt32LE(offset, 42);
    locals.push(local, name, data);
    centrals.push(central, name);
    offset += 30 + name.length + data.length;
  }
  const directory = Buffer.concat(centrals);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(entries.length, 8);
  end.writeUInt16LE(entries.length, 10);
  end.writeUInt32LE(directory.length, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...locals, directory, end]);
}

/** Half a second of silence as 8 kHz mono 16-bit PCM: a recording any media element plays. */
export function silentWav() {
  const samples = Buffer.alloc(8000);
  const header = Buffer.alloc(44);
  header.write('RIFF', 0);
  header.writeUInt32LE(36 + samples.length, 4);
  header.write('WAVEfmt ', 8);
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);
  header.writeUInt16LE(1, 22);
  header.writeUInt32LE(8000, 24);
  header.writeUInt32LE(16000, 28);
  header.writeUInt16LE(2, 32);
  header.writeUInt16LE(16, 34);
  header.write('data', 36);
  header.writeUInt32LE(samples.length, 40);
  return Buffer.concat([header, samples]);
}
