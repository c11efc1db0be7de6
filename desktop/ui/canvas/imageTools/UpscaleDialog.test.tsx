import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen, waitFor } from '@testing-library/react';
import { makeNode } from '../documents/nodeTypes';
import { UpscaleDialog } from './UpscaleDialog';

let size = { width: 1200, height: 800 };

beforeEach(() => {
  vi.stubGlobal('createImageBitmap', async () => ({ ...size, close() {} }));
  URL.createObjectURL = () => 'blob:picture';
  URL.revokeObjectURL = () => {};
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

const picture = makeNode('image', 'img', { x: 0, y: 0 }, { content: 'data:image/png;base64,AAAA' });

describe('UpscaleDialog', () => {
  it('starts at the first target above the long edge and shows the output size', async () => {
    size = { width: 1200, height: 800 };
    render(<UpscaleDialog canvasId="c" node={picture} onClose={() => {}} />);
    await waitFor(() => expect(screen.getByTestId('upscale-output').textContent).toBe('输出尺寸 2048 x 1365 px'));
    expect(screen.getByRole('radio', { name: '2K' }).getAttribute('aria-checked')).toBe('true');
    expect(screen.getByRole('radio', { name: '1K' })).toHaveProperty('disabled', true);
    expect(screen.getByRole('button', { name: '生成放大图' })).toHaveProperty('disabled', false);
  });

  it('disables every target for a picture past 4K', async () => {
    size = { width: 5000, height: 3000 };
    render(<UpscaleDialog canvasId="c" node={picture} onClose={() => {}} />);
    await screen.findByText('图片已达到 4K，无需放大');
    for (const name of ['1K', '2K', '4K']) expect(screen.getByRole('radio', { name })).toHaveProperty('disabled', true);
    expect(screen.getByRole('button', { name: '生成放大图' })).toHaveProperty('disabled', true);
  });

  it('shows the load failure text when the picture cannot be read', async () => {
    render(<UpscaleDialog canvasId="c" node={makeNode('image', 'empty', { x: 0, y: 0 })} onClose={() => {}} />);
    await screen.findByText('图片加载失败,请重试');
  });
});
