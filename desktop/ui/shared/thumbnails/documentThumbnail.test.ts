import { strToU8, zipSync } from 'fflate';
import { describe, expect, it, vi } from 'vitest';
import { readZipTexts } from '../zip';
import { documentThumbnail, sheetPreview, type ThumbnailDeps } from './documentThumbnail';

function deps(): ThumbnailDeps & { [K in keyof ThumbnailDeps]: ReturnType<typeof vi.fn> } {
  return {
    createDocumentThumbnail: vi.fn(async () => 'data:image/png;base64,DOC'),
    drawSheet: vi.fn(() => 'data:image/png;base64,SHEET'),
    readSheet: vi.fn(async () => ({ name: '表', columnWidths: [68, 68], rowHeights: [20], cells: [{ row: 0, column: 1, text: '北京', style: 0 }], merges: [], styles: [], truncated: false })),
  };
}

describe('document thumbnails', () => {
  it('hands a sound docx to the renderer and refuses a package past the limits', async () => {
    const used = deps();
    const sound = new File([zipSync({ 'word/document.xml': strToU8('<w:document/>') }) as BlobPart], 'a.docx');
    expect(await documentThumbnail(sound, used)).toBe('data:image/png;base64,DOC');
    const crowded = zipSync(Object.fromEntries(Array.from({ length: 10_001 }, (_, index) => [`f${index}`, new Uint8Array()])));
    expect(await documentThumbnail(new File([crowded as BlobPart], 'b.pptx'), used)).toBeNull();
    expect(used.createDocumentThumbnail).toHaveBeenCalledOnce();
  });

  it('hands the renderer a cleaned package and a cleaning pass for its output', async () => {
    const used = deps();
    const rels =
      '<Relationships><Relationship Id="a" Type="http://x/relationships/image" Target="http://outside.invalid/p.png" TargetMode="External"/>' +
      '<Relationship Id="b" Type="http://x/relationships/image" Target="../media/p.png"/></Relationships>';
    const deck = zipSync({ 'ppt/slides/_rels/slide1.xml.rels': strToU8(rels), 'ppt/slides/slide1.xml': strToU8('<p:sld><a:t><![CDATA[<img src=x>]]></a:t></p:sld>') });
    await documentThumbnail(new File([deck as BlobPart], 'c.pptx'), used);
    const [file, options] = used.createDocumentThumbnail.mock.calls[0]!;
    const texts = readZipTexts(new Uint8Array(await (file as File).arrayBuffer()), () => true);
    expect(texts.ok && texts.value.get('ppt/slides/_rels/slide1.xml.rels')).not.toContain('outside.invalid');
    expect(texts.ok && texts.value.get('ppt/slides/slide1.xml')).toContain('<a:t>&lt;img src=x&gt;</a:t>');
    const root = document.createElement('div');
    root.innerHTML = '<p>字</p><iframe></iframe><img src="http://outside.invalid/q.png">';
    await options.cleanOffice(root);
    expect(root.innerHTML).toBe('<p>字</p><img>');
  });

  it.each(['xls', 'xlsb', 'ods', 'csv', 'xlsx'])('draws a %s sheet from the worker model', async (extension) => {
    const used = deps();
    expect(await documentThumbnail(new File(['x'], `t.${extension}`), used)).toBe('data:image/png;base64,SHEET');
    expect(used.readSheet).toHaveBeenCalledWith(expect.any(ArrayBuffer), extension);
  });

  it('is silent for other files and failures', async () => {
    const used = deps();
    used.readSheet.mockRejectedValueOnce(new Error('broken'));
    expect(await documentThumbnail(new File(['x'], 'a.xls'), used)).toBeNull();
    expect(await documentThumbnail(new File(['x'], 'a.txt'), used)).toBeNull();
  });

  it('reads model cells 1-based for the drawing', () => {
    const preview = sheetPreview({ name: '表', columnWidths: [68, 68], rowHeights: [20], cells: [{ row: 0, column: 1, text: '北京', style: 0 }], merges: [], styles: [], truncated: false });
    expect([preview.cell(1, 2), preview.cell(1, 1), preview.usedColumns]).toEqual(['北京', '', 2]);
  });
});
