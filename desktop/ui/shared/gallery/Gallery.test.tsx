import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Gallery, type GalleryItem } from './Gallery';

vi.stubGlobal(
  'ResizeObserver',
  class {
    observe() {}
    disconnect() {}
  },
);

const image = (id: string): GalleryItem => ({ id, file: { name: `${id}.png`, mime: 'image/png', dataUrl: `data:image/png;base64,${id}` } });
const handlers = () => ({ onAdd: vi.fn(), onOpen: vi.fn(), onRemove: vi.fn(), onInputOffset: vi.fn() });
const turns = () => screen.getAllByTestId('gallery-card').map((card) => card.style.transform);

afterEach(cleanup);

describe('attachment gallery', () => {
  it('offers one add square when empty', () => {
    const on = handlers();
    render(<Gallery items={[]} canAdd {...on} />);
    fireEvent.click(screen.getByRole('button', { name: '添加图片或文件' }));
    expect(on.onAdd).toHaveBeenCalledOnce();
    expect(on.onInputOffset).toHaveBeenLastCalledWith(108);
  });

  it('shows a single attachment in the square with an add corner and its remove button', () => {
    const on = handlers();
    render(<Gallery items={[image('a')]} canAdd {...on} />);
    fireEvent.click(screen.getByTitle('a.png'));
    fireEvent.click(screen.getByRole('button', { name: '移除 a.png' }));
    expect([on.onOpen.mock.calls, on.onRemove.mock.calls]).toEqual([[['a']], [['a']]]);
    expect(screen.getByRole('button', { name: '添加图片或文件' })).toBeTruthy();
  });

  it('fans several cards and spreads them while hovered', () => {
    const on = handlers();
    const { container } = render(<Gallery items={[image('a'), image('b'), image('c')]} canAdd={false} {...on} />);
    expect(turns()).toEqual(['rotate(-12deg)', 'rotate(-9deg)', 'rotate(-6deg)']);
    expect(screen.queryByRole('button', { name: '添加图片或文件' })).toBeNull();
    expect(on.onInputOffset).toHaveBeenLastCalledWith(80 + 16 + 28);
    fireEvent.mouseEnter(container.querySelector('.home-gallery')!);
    expect(turns()).toEqual(['rotate(-10deg)', 'rotate(3deg)', 'rotate(-8deg)']);
    expect(on.onInputOffset).toHaveBeenLastCalledWith(80 + 2 * 68 + 50);
  });
});
