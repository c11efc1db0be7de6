import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { createAssetStore, MIGRATED_KEY } from './assetStore';
import type { DeviceFile } from './types';

const files: DeviceFile[] = Array.from({ length: 12 }, (_, i) => ({ id: `f${i}`, name: `note-${i}.md`, mime: 'text/markdown', title: i === 11 ? '目标' : `笔记${i}` }));

vi.mock('./deviceAssets', () => ({
  assetStore: createAssetStore({
    raw: (id) => `raw/${id}`,
    poster: (id) => `poster/${id}`,
    listFiles: async () => files,
    readText: async (id) => `content of ${id}`,
    uploadText: async () => 'x',
    updateMeta: async () => {},
    deleteFile: async () => {},
    fileIdOf: async () => null,
    kvGet: async (key) => (key === MIGRATED_KEY ? '1' : undefined),
    kvSet: async () => {},
  }),
}));

const { default: AssetsPage } = await import('./AssetsPage');
const { assetStore } = await import('./deviceAssets');

afterEach(cleanup);

describe('AssetsPage', () => {
  it('pages, searches and lowers a page number past the new page count', async () => {
    render(<AssetsPage />);
    expect(await screen.findByText('笔记0')).toBeTruthy();
    expect(screen.getAllByTestId('asset-card')).toHaveLength(10);
    const buttons = [...screen.getAllByTestId('asset-card')[0].querySelectorAll('button')].map((b) => b.textContent?.trim());
    expect(buttons).toEqual(['查看', '编辑', '复制', '删除']);
    fireEvent.click(screen.getByText('›'));
    expect(screen.getByTestId('asset-page').textContent).toBe('2 / 2');
    fireEvent.change(screen.getByPlaceholderText('搜索标题、内容、标签或来源'), { target: { value: '目标' } });
    expect(screen.getByTestId('asset-page').textContent).toBe('1 / 1');
    expect(screen.getAllByTestId('asset-card')).toHaveLength(1);
    fireEvent.change(screen.getByRole('combobox', { name: '类型' }), { target: { value: 'image' } });
    expect(screen.getByText('没有找到资产')).toBeTruthy();
  });

  it('the editor saves the note, the cover and tags split on both commas, and previews them', async () => {
    const add = vi.spyOn(assetStore.getState(), 'addAsset').mockResolvedValue('new');
    render(<AssetsPage />);
    fireEvent.click(await screen.findByRole('button', { name: '新增资产' }));
    const editor = await screen.findByTestId('asset-editor');
    expect(editor.textContent).toContain('未命名资产');
    expect(editor.textContent).toContain('未打标签');
    fireEvent.change(screen.getByPlaceholderText('给资产起一个容易检索的名字'), { target: { value: ' 海报文案 ' } });
    fireEvent.change(screen.getByPlaceholderText('可粘贴图片 URL，也可以上传本地封面'), { target: { value: 'https://example.test/cover.png' } });
    const tags = screen.getByPlaceholderText('输入标签后回车');
    fireEvent.change(tags, { target: { value: '春季, 海报，春季' } });
    fireEvent.keyDown(tags, { key: 'Enter' });
    fireEvent.change(screen.getByPlaceholderText('可选'), { target: { value: ' 给设计看 ' } });
    fireEvent.change(screen.getByPlaceholderText('保存提示词、说明文案、参考描述等文本资产'), { target: { value: '正文' } });
    expect(editor.querySelector('img')?.getAttribute('src')).toBe('https://example.test/cover.png');
    fireEvent.click(screen.getByRole('button', { name: '保存' }));
    await vi.waitFor(() => expect(add).toHaveBeenCalled());
    expect(add.mock.calls[0][0]).toMatchObject({ kind: 'text', title: '海报文案', tags: ['春季', '海报'], source: '手动添加', note: '给设计看', coverUrl: 'https://example.test/cover.png', data: { content: '正文' } });
  });
});
