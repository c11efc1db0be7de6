import { lazy, Suspense } from 'react';
import { useImageToolStore } from './toolStore';

const ImageToolHost = lazy(() => import('./ImageToolHost'));

/** Loads the image tools' chunk only once a tool is opened. */
export function ImageToolSlot() {
  const open = useImageToolStore((state) => state.tool !== null);
  return open ? (
    <Suspense fallback={null}>
      <ImageToolHost />
    </Suspense>
  ) : null;
}
