import { act, cleanup, render, screen } from '@testing-library/react';
import { type ComponentType, Suspense } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { preloadable } from './preloadable';

afterEach(cleanup);

const Shell = () => <p>shell</p>;
const inBoundary = (Screen: ComponentType) => (
  <Suspense fallback={<p>waiting</p>}>
    <Screen />
  </Suspense>
);

describe('preloadable screens', () => {
  it('a screen fetched ahead renders at once, without a fallback', async () => {
    const load = vi.fn(async () => Shell);
    const { Screen, preload } = preloadable(load);
    await preload();
    render(inBoundary(Screen));
    expect(screen.getByText('shell')).toBeTruthy();
    expect(screen.queryByText('waiting')).toBeNull();
    expect(load).toHaveBeenCalledTimes(1);
  });

  it('a screen not fetched ahead shows the fallback until its chunk is in, fetched once', async () => {
    const load = vi.fn(async () => Shell);
    const { Screen, preload } = preloadable(load);
    render(inBoundary(Screen));
    expect(screen.getByText('waiting')).toBeTruthy();
    await act(async () => {
      await preload();
    });
    expect(await screen.findByText('shell')).toBeTruthy();
    expect(load).toHaveBeenCalledTimes(1);
  });
});
