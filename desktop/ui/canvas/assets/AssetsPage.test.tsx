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

afterEach(cleanup);

describe('AssetsPage', () => {
  it('pages, searches and lowers a page number past the new page count', async () => {
    render(<AssetsPage />);
    expect(await screen.findByText('笔记0')).toBeTruthy();
    expect(screen.getAllByTestId('asset-card')).toHaveLength(10);
    fireEvent.click(screen.getByText('›'));
    expect(screen.getByTestId('asset-page').textContent).toBe('2 / 2');
    fireEvent.change(screen.getByPlaceholderText('搜索标题、内容、标签或来源'), { target: { value: '目标' } });
    expect(screen.getByTestId('asset-page').textContent).toBe('1 / 1');
    expect(screen.getAllByTestId('asset-card')).toHaveLength(1);
    fireEvent.change(screen.getByRole('combobox', { name: '类型' }), { target: { value: 'image' } });
    expect(screen.getByText('没有找到资产')).toBeTruthy();
  });
});
