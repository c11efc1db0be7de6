// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { attachmentPreview, attachmentThumbnail } from './attachmentPreview';
import { holdLocalDocument } from './localDocuments';

describe('composer attachment previews', () => {
  it.each([
    ['a picked image shows its own data', { name: 'a.png', data_url: 'data:image/png;base64,AA', file_id: 'f1' }, { name: 'a.png', dataUrl: 'data:image/png;base64,AA', url: 'data:image/png;base64,AA' }],
    ['an uploaded file by its id', { name: 'b.pptx', file_id: 'f2', size: 9 }, { name: 'b.pptx', fileId: 'f2', size: 9 }],
    ['a resource by its request address', { name: 'c.pdf', request_url: '/api/x' }, { name: 'c.pdf', requestUrl: '/api/x' }],
    ['a nameless file', { file_id: 'f3' }, { name: '文件', fileId: 'f3' }],
  ])('%s', (_name, attachment, expected) => {
    const preview = attachmentPreview(attachment);
    expect(Object.fromEntries(Object.entries(preview).filter(([, value]) => value !== undefined))).toEqual(expected);
  });

  it('shows a local document by the text read from it', async () => {
    const preview = attachmentPreview({ name: '纪要.docx', size: 9, preview_text: '第一段' });
    expect(preview).toMatchObject({ name: '纪要.docx', mime: 'text/plain' });
    expect(await preview.file!.text()).toBe('第一段');
  });

  it.each([
    [{ name: 'e.bin', size: 2048 }, '该附件只有安全元信息，暂无可预览正文。（2.0 KB）'],
    [{ name: 'e.bin', mime: 'application/zip' }, '该附件只有安全元信息，暂无可预览正文。（application/zip）'],
    [{ name: 'e.bin' }, '该附件只有安全元信息，暂无可预览正文。（未知类型）'],
  ])('says only metadata is known for %j', async (attachment, text) => {
    expect(await attachmentPreview(attachment).file!.text()).toBe(text);
  });

  it('draws a local document’s thumbnail from the picked file, not from the text read from it', () => {
    const picked = new File(['%PDF-1.4'], '报告.pdf', { type: 'application/pdf' });
    const attachment = holdLocalDocument({ name: '报告.pdf', mime: 'application/pdf', size: 8, preview_text: '第一页' }, picked);
    expect(attachmentThumbnail(attachment)).toEqual({ name: '报告.pdf', mime: 'application/pdf', size: 8, file: picked });
    expect(attachmentPreview(attachment).mime).toBe('text/plain');
  });

  it.each([
    ['a local document', holdLocalDocument({ name: 'a.docx', preview_text: 'x' }, new File(['x'], 'a.docx'))],
    ['an uploaded file', { name: 'b.pdf', file_id: 'f2' }],
    ['a document whose file is not held (after a reload)', { name: 'c.xlsx', preview_text: 'x' }],
  ])('gives %s one thumbnail source across renders', (_name, attachment) => {
    expect(attachmentThumbnail(attachment)).toBe(attachmentThumbnail(attachment));
  });
});

