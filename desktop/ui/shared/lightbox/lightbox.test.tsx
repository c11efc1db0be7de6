import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { Lightbox } from './Lightbox';
import { lightboxList, openLightbox, useLightbox } from './store';

afterEach(() => {
  act(() => useLightbox.getState().close());
  cleanup();
});

describe('lightbox list', () => {
  it.each<[string, string[], { list: string[]; index: number }]>([
    ['b', ['a', 'b', 'a', ' ', 'c'], { list: ['a', 'b', 'c'], index: 1 }],
    ['z', ['a', 'b'], { list: ['z', 'a', 'b'], index: 0 }],
    ['a', [], { list: ['a'], index: 0 }],
  ])('%s in %j', (current, others, expected) => {
    expect(lightboxList(current, others)).toEqual(expected);
  });
});

describe('lightbox', () => {
  it('pages with the arrow keys and buttons, disables the ends, closes with Escape and returns focus', async () => {
    render(
      <>
        <button type="button" onClick={() => openLightbox('b.png', ['a.png', 'b.png', 'c.png'])}>打开</button>
        <Lightbox />
      </>,
    );
    const opener = screen.getByText('打开');
    opener.focus();
    fireEvent.click(opener);
    expect(screen.getByText('2 / 3')).toBeTruthy();
    expect(screen.getByText('第 2 张，共 3 张')).toBeTruthy();
    fireEvent.keyDown(screen.getByTestId('lightbox'), { key: 'ArrowRight' });
    expect(screen.getByText('3 / 3')).toBeTruthy();
    expect((screen.getByLabelText('下一张图片') as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getByLabelText('上一张图片'));
    fireEvent.click(screen.getByLabelText('上一张图片'));
    expect((screen.getByLabelText('上一张图片') as HTMLButtonElement).disabled).toBe(true);
    fireEvent.keyDown(screen.getByTestId('lightbox'), { key: 'Escape' });
    expect(screen.queryByTestId('lightbox')).toBeNull();
    await waitFor(() => expect(document.activeElement).toBe(opener));
  });

  it('titles a single image "图片预览" without paging', () => {
    render(<Lightbox />);
    act(() => openLightbox('only.png'));
    expect(screen.getByText('图片预览')).toBeTruthy();
    expect(screen.queryByLabelText('下一张图片')).toBeNull();
  });
});
