import { memo } from 'react';
import type { CanvasConnection, CanvasNode } from '../../documents/types';
import { connectionPath, handlePoint } from '../connections/rules';
import { edgeBounds } from './cull';
import { overlaps, type Rect } from './viewport';

export interface EdgeLayerProps {
  connections: readonly CanvasConnection[];
  byId: ReadonlyMap<string, CanvasNode>;
  window: Rect;
  selectedId: string | null;
  focusedNodeId: string | null;
  onSelect(id: string, menu: { x: number; y: number } | null): void;
}

/**
 * Edges whose curve box meets the drawn window, in world units inside the transformed container.
 * Stroke widths follow `--ic-edge-unit` (1/k, set when the view settles) rather than a
 * non-scaling stroke, which would repaint every path on every frame of a pan.
 */
export const EdgeLayer = memo(function EdgeLayer({ connections, byId, window, selectedId, focusedNodeId, onSelect }: EdgeLayerProps) {
  return (
    <svg className="pointer-events-none absolute left-0 top-0 overflow-visible" width="1" height="1" data-edge-layer="">
      {connections.map((c) => {
        const from = byId.get(c.fromNodeId);
        const to = byId.get(c.toNodeId);
        if (!from || !to) return null;
        const a = handlePoint(from, 'source');
        const b = handlePoint(to, 'target');
        if (!overlaps(edgeBounds(a, b), window)) return null;
        const d = connectionPath(a, b);
        const lit = c.id === selectedId || c.fromNodeId === focusedNodeId || c.toNodeId === focusedNodeId;
        return (
          <g key={c.id} data-connection-id={c.id}>
            <path d={d} fill="none" stroke={lit ? 'var(--ic-primary)' : 'var(--ic-edge)'} style={{ strokeWidth: `calc(${lit ? 2.5 : 1.5}px * var(--ic-edge-unit, 1))` }} />
            <path
              d={d}
              fill="none"
              stroke="transparent"
              style={{ strokeWidth: 'calc(16px * var(--ic-edge-unit, 1))' }}
              className="pointer-events-auto cursor-pointer"
              data-edge-hit=""
              onPointerDown={(e) => {
                e.stopPropagation();
                onSelect(c.id, null);
              }}
              onContextMenu={(e) => {
                e.preventDefault();
                onSelect(c.id, { x: e.clientX, y: e.clientY });
              }}
            />
          </g>
        );
      })}
    </svg>
  );
});
