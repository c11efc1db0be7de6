import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { api } from '../../shell/api';
import { FileExports } from './FileExports';
import { forgetFileRecords } from './fileReferences';

afterEach(() => {
  cleanup();
  forgetFileRecords();
  vi.restoreAllMocks();
});

describe('file exports', () => {
  it('offers documents for download, draws images, hides missing records and asks once per id', async () => {
    const getFile = vi.spyOn(api, 'getFile').mockImplementation(async (id: string) => {
      if (id === 'gone') throw new Error('404');
      return id === 'pic' ? { name: '图.png', mime: 'image/png' } : { name: '报告.pdf', mime: 'application/pdf' };
    });
    const view = render(<FileExports ids={['doc', 'pic', 'gone']} />);
    expect(await screen.findByText('下载 报告.pdf')).toBeTruthy();
    expect(screen.getByText('导出文件')).toBeTruthy();
    expect(screen.getByAltText('图.png')).toBeTruthy();
    view.rerender(<FileExports ids={['doc', 'pic', 'gone', 'doc']} />);
    expect(getFile).toHaveBeenCalledTimes(3);
  });
});
