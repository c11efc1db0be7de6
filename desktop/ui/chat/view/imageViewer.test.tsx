import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { GeneratedImages } from './GeneratedImages';
import { ImageViewer } from './imageViewer';

afterEach(cleanup);

describe('plain image viewer', () => {
  it('opens a clicked tile without referrer and closes with Escape or its button', () => {
    render(
      <>
        <GeneratedImages images={['https://cdn.test/a.png', 'https://cdn.test/b.png']} />
        <ImageViewer />
      </>,
    );
    fireEvent.click(screen.getByRole('button', { name: '查看生成图片 2' }));
    const dialog = screen.getByRole('dialog', { name: '查看生成图片 2' });
    const image = dialog.querySelector('img');
    expect(image?.getAttribute('src')).toBe('https://cdn.test/b.png');
    expect(image?.getAttribute('referrerpolicy')).toBe('no-referrer');
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: '查看生成图片 1' }));
    fireEvent.click(screen.getByRole('button', { name: '关闭' }));
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
