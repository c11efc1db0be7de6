import { strToU8, zipSync } from 'fflate';
import { describe, expect, it } from 'vitest';
import { cleanText, extractText, fileContext } from './extractText';
import { ZIP_LIMITS } from '../../../shared/zip';

const zip = (files: Record<string, string | Uint8Array>) =>
  zipSync(Object.fromEntries(Object.entries(files).map(([name, body]) => [name, typeof body === 'string' ? strToU8(body) : body])));

const docx = zip({
  'word/document.xml':
    '<w:document xmlns:w="w"><w:body><w:p><w:r><w:t>第一段</w:t></w:r><w:r><w:t xml:space="preserve"> 续</w:t></w:r></w:p><w:p><w:r><w:t>A &amp; B</w:t></w:r></w:p></w:body></w:document>',
});

const slide = (text: string) => `<p:sld xmlns:p="p" xmlns:a="a"><a:t>${text}</a:t><a:t>&lt;b&gt; &quot;q&quot; &apos;s&apos;</a:t></p:sld>`;
const pptx = zip({ 'ppt/slides/slide10.xml': slide('十'), 'ppt/slides/slide9.xml': slide('九'), 'ppt/slides/slide1.xml': slide('一') });

const xlsx = zip({
  'xl/workbook.xml': '<workbook xmlns:r="r"><sheets><sheet name="销售" r:id="rId1"/><sheet name="库存" r:id="rId2"/></sheets></workbook>',
  'xl/_rels/workbook.xml.rels': '<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Target="/xl/worksheets/sheet2.xml"/></Relationships>',
  'xl/sharedStrings.xml': '<sst><si><t>名称</t></si><si><t>a,b</t></si></sst>',
  'xl/worksheets/sheet1.xml': '<worksheet><sheetData><row><c r="A1" t="s"><v>0</v></c><c r="C1"><v>3</v></c></row><row><c r="A2" t="s"><v>1</v></c><c r="B2" t="inlineStr"><is><t>x</t></is></c></row></sheetData></worksheet>',
  'xl/worksheets/sheet2.xml': '<worksheet><sheetData><row><c r="A1"><v>7</v></c></row></sheetData></worksheet>',
});

describe('document text', () => {
  it.each([
    ['a.docx', '', docx, '第一段 续\nA & B'],
    ['upload', 'application/vnd.openxmlformats-officedocument.wordprocessingml.document', docx, '第一段 续\nA & B'],
    ['upload', 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', xlsx, '# 销售\n名称,,3\n"a,b",x\n\n# 库存\n7'],
    ['deck.pptx', '', pptx, '一 <b> "q" \'s\'\n\n九 <b> "q" \'s\'\n\n十 <b> "q" \'s\''],
    ['book.xlsx', '', xlsx, '# 销售\n名称,,3\n"a,b",x\n\n# 库存\n7'],
    ['notes.md', '', strToU8('# 标题\r\n正文\u0001'), '# 标题\n正文'],
    ['data', 'application/json', strToU8('{"a":1}'), '{"a":1}'],
    ['photo.bin', 'application/octet-stream', strToU8('xx'), ''],
    ['broken.docx', '', strToU8('not a zip'), ''],
  ])('%s', async (name, mime, bytes, text) => {
    expect(await extractText(name, mime, bytes)).toBe(text);
  });

  it('an archive past the entry limit has no text', async () => {
    const files: Record<string, string> = { 'word/document.xml': '<w:document xmlns:w="w"><w:p><w:t>x</w:t></w:p></w:document>' };
    for (let i = 0; i < ZIP_LIMITS.maxEntries; i++) files[`pad/${i}`] = '';
    expect(await extractText('big.docx', '', zip(files))).toBe('');
  });

  it.each([
    [49, 'x'],
    [51, ''],
  ])('an archive file of %i MiB gives %j', async (mib, text) => {
    const document = strToU8('<w:document xmlns:w="w"><w:p><w:t>x</w:t></w:p></w:document>');
    // stored, not deflated: cheap to build, and the size counts all the same
    const bytes = zipSync({ 'word/document.xml': document, 'pad.bin': [new Uint8Array(mib * 1024 * 1024), { level: 0 }] });
    expect(await extractText('big.docx', '', bytes)).toBe(text);
  });

  it('cleans control characters and keeps tabs and line breaks', () => expect(cleanText(' a\u0000b\tc\r\nd\u001f ')).toBe('a b\tc\nd'));

  it('file contexts keep 30,000 characters and say when they cut', () => {
    const long = 'x'.repeat(30_001);
    expect(fileContext('c', { name: 'a.txt', mime: 'text/plain', size: 1 }, long)).toMatchObject({ truncated: true, text: 'x'.repeat(30_000) });
    expect(fileContext('c', { name: 'a.txt', mime: 'text/plain', size: 1 }, 'ab')).toMatchObject({ truncated: false, text: 'ab' });
  });
});
