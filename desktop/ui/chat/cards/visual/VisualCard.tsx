// The visual card frame: observes its own width and draws the described card type.
import { useEffect, useRef, useState } from 'react';
import { Bars, Funnel, Pie } from './charts';
import { isNarrow } from './geometry';
import { Compare, Flow, Matrix, Steps, Tiles } from './lists';
import { Quadrant } from './Quadrant';
import { Relation } from './Relation';
import type { VisualSpec } from './spec';
import { Summary } from './Summary';
import { Fishbone, MindMap, Tree } from './trees';

const TITLE_INSIDE = new Set(['tree', 'mindmap', 'fishbone', 'summary']);

function useOwnWidth() {
  const ref = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState<number | null>(null);
  useEffect(() => {
    const element = ref.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(([entry]) => setWidth(entry ? Math.round(entry.contentRect.width) : null));
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  return { ref, width };
}

function Drawing({ spec, width }: { spec: VisualSpec; width: number | null }) {
  const narrow = isNarrow(spec.type, width);
  switch (spec.type) {
    case 'steps':
      return <Steps spec={spec} />;
    case 'flow':
      return <Flow spec={spec} width={width} />;
    case 'list':
      return <Tiles spec={spec} />;
    case 'compare':
      return <Compare spec={spec} />;
    case 'funnel':
      return <Funnel spec={spec} />;
    case 'pie':
      return <Pie spec={spec} />;
    case 'bar':
      return <Bars spec={spec} />;
    case 'tree':
      return <Tree title={spec.title} nodes={spec.nodes} narrow={narrow} />;
    case 'mindmap':
      return <MindMap title={spec.title} nodes={spec.nodes} narrow={narrow} />;
    case 'fishbone':
      return <Fishbone title={spec.title} nodes={spec.nodes} narrow={narrow} />;
    case 'relation':
      return <Relation spec={spec} narrow={narrow} />;
    case 'quadrant':
      return <Quadrant spec={spec} />;
    case 'summary':
      return <Summary spec={spec} narrow={narrow} />;
    case 'matrix':
      return <Matrix spec={spec} />;
  }
}

export function VisualCard({ spec }: { spec: VisualSpec }) {
  const { ref, width } = useOwnWidth();
  return (
    <div ref={ref} className="my-2 max-w-[42rem] rounded-lg border border-zinc-200 bg-white p-3 text-zinc-900 dark:border-zinc-700 dark:bg-zinc-900 dark:text-zinc-100" data-card="visual" data-visual-type={spec.type}>
      {spec.title && !TITLE_INSIDE.has(spec.type) && <h3 className="mb-2 text-sm font-semibold">{spec.title}</h3>}
      <Drawing spec={spec} width={width} />
    </div>
  );
}
