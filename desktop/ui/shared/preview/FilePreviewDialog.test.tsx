import { cleanup, render, screen } from '@testing-library/react';
import { strToU8, zipSync } from 'fflate';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { FilePreviewDialog } from './FilePreviewDialog';
import type { PreviewFile } from './address';

beforeAll(() => {
  URL.createObjectURL = vi.fn(() => 'blob:preview');
  URL.revokeObjectURL = vi.fn();
});
afterEach(cleanup);

const show = (file: PreviewFile) => render(<FilePreviewDialog file={file} open onClose={() => undefined} />);
const local = (parts: BlobPart[], name: string, type = '') => ({ name, size: 2048, file: new File(parts, name, { type }) });

describe('file preview dialog', () => {
  it('shows text wrapped, with the name and size', async () => {
    show(local(['<b>not html</b>'], 'page.html'));
    expect((await screen.findByTestId('text-preview')).textContent).toBe('<b>not html</b>');
    expect(screen.getByText('page.html')).toBeTruthy();
    expect(screen.getByText('2.0 KB')).toBeTruthy();
    expect(screen.getByLabelText('关闭')).toBeTruthy();
  });

  it.each([
    ['memo.doc', '暂不支持旧版 DOC 格式预览，请转换为 DOCX 后查看'],
    ['deck.ppt', '暂不支持旧版 PPT 格式预览，请转换为 PPTX 后查看'],
    ['archive.zip', '暂不支持预览「ZIP」类型'],
    ['README', '暂不支持预览「文件」类型'],
  ])('shows a hint for %s without fetching', async (name, hint) => {
    show({ name, fileId: 'f1' });
    expect(await screen.findByText(hint)).toBeTruthy();
  });

  it('previews an image whose stored type is wrong but whose extension is known', async () => {
    show({ ...local(['png'], 'photo.png'), mime: 'application/octet-stream' });
    expect(((await screen.findByTestId('image-preview')) as HTMLImageElement).getAttribute('src')).toBe('blob:preview');
  });

  it('lists slide texts page by page', async () => {
    const slide = (text: string) => strToU8(text ? `<p:sld><a:t>${text}</a:t></p:sld>` : '<p:sld/>');
    const deck = zipSync({ 'ppt/slides/slide1.xml': slide('开场'), 'ppt/slides/slide2.xml': slide('') });
    show(local([deck as BlobPart], 'deck.pptx'));
    const slides = await screen.findAllByTestId('slide');
    expect(slides.map((section) => section.textContent)).toEqual(['第 1 页开场', '第 2 页本页暂无文本内容']);
  });

  it('says an empty CSV has nothing to preview', async () => {
    show(local([''], 'empty.csv'));
    expect(await screen.findByText('该表格暂无可预览内容')).toBeTruthy();
  });

  it('fails with the general text when a library file is still syncing', async () => {
    show({ name: 'a.txt', fileId: 'f1', syncStatus: 'syncing' });
    expect(await screen.findByText('文件预览失败，请稍后重试。')).toBeTruthy();
  });
});
