import { type ComponentType, lazy } from 'react';

/**
 * A screen from a chunk of its own that can be fetched ahead of need. Once the chunk is in, the
 * screen renders straight away: a lazy component would still suspend once, and React holds a
 * revealed boundary back for a moment, which is all the first paint would wait for.
 */
export function preloadable(load: () => Promise<ComponentType>) {
  let loaded: ComponentType | null = null;
  let pending: Promise<ComponentType> | null = null;
  const preload = () =>
    (pending ??= load().then((component) => {
      loaded = component;
      return component;
    }));
  const Lazy = lazy(() => preload().then((component) => ({ default: component })));
  function Screen() {
    const Loaded = loaded ?? Lazy;
    return <Loaded />;
  }
  return { Screen, preload };
}
