// The A2UI card loads its renderer on first use; nothing shows while it loads.
import { lazy, Suspense } from 'react';
import type { A2uiCardProps } from './a2ui/A2uiCard';

const A2uiCard = lazy(() => import('./a2ui/index').then((module) => ({ default: module.A2uiCard })));

export function LazyA2uiCard(props: A2uiCardProps) {
  return (
    <Suspense fallback={null}>
      <A2uiCard {...props} />
    </Suspense>
  );
}
