import { useEffect, useMemo, useRef } from 'react';
import { nodeTypeDefinition } from '../../documents/nodeTypes';
import type { CanvasNode } from '../../documents/types';
import { MINIMAP_HEIGHT, MINIMAP_WIDTH, minimapTransform, minimapWorld } from './minimap';
import type { Point, Rect } from './viewport';

export interface MinimapProps {
  nodes: readonly CanvasNode[];
  view: Rect;
  onCentre(world: Point): void;
}

export function Minimap({ nodes, view, onCentre }: MinimapProps) {
  const ref = useRef<HTMLCanvasElement>(null);
  const transform = useMemo(() => minimapTransform(minimapWorld(nodes)), [nodes]);
  useEffect(() => {
    const canvas = ref.current;
    const context = canvas?.getContext('2d');
    if (!canvas || !context) return;
    const ratio = window.devicePixelRatio || 1;
    canvas.width = MINIMAP_WIDTH * ratio;
    canvas.height = MINIMAP_HEIGHT * ratio;
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    context.clearRect(0, 0, MINIMAP_WIDTH, MINIMAP_HEIGHT);
    const { scale, x, y } = transform;
    const fallback = getComputedStyle(canvas).color;
    for (const n of nodes) {
      context.fillStyle = nodeTypeDefinition(n.type).minimapColor ?? fallback;
      context.fillRect(n.position.x * scale + x, n.position.y * scale + y, Math.max(1, n.width * scale), Math.max(1, n.height * scale));
    }
    context.strokeStyle = getComputedStyle(canvas).getPropertyValue('--ic-primary') || '#0084FF';
    context.lineWidth = 1.5;
    context.strokeRect(view.x * scale + x, view.y * scale + y, view.width * scale, view.height * scale);
  }, [nodes, view, transform]);

  const centreOn = (event: React.PointerEvent<HTMLCanvasElement>) => {
    const box = event.currentTarget.getBoundingClientRect();
    const { scale, x, y } = transform;
    onCentre({ x: (event.clientX - box.left - x) / scale, y: (event.clientY - box.top - y) / scale });
  };

  return (
    <canvas
      ref={ref}
      data-canvas-no-zoom=""
      data-testid="canvas-minimap"
      className="absolute bottom-3 right-3 rounded-md border border-[var(--ic-node-border)] bg-[var(--ic-toolbar-panel)] text-[var(--ic-muted)]"
      style={{ width: MINIMAP_WIDTH, height: MINIMAP_HEIGHT }}
      onPointerDown={(e) => {
        e.stopPropagation();
        e.currentTarget.setPointerCapture(e.pointerId);
        centreOn(e);
      }}
      onPointerMove={(e) => e.buttons === 1 && centreOn(e)}
    />
  );
}
