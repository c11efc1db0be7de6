import { useEffect, useMemo, useRef } from 'react';
import type { CanvasRecord } from '../documents/types';
import { toScreen } from '../editor/board/viewport';
import { handlePoint } from '../editor/connections/rules';
import { useEditorStore } from '../editor/state/editorStore';
import { stripLinks, stripShotIds } from './shotNodes';
import { cardLinkPath } from './strip';

/**
 * Connections of strip shots, drawn from the board node to the top of the shot's card. The view
 * moves without React renders, so the paths follow it frame by frame while any exist.
 */
export function StripLinks({ record }: { record: CanvasRecord }) {
  const svg = useRef<SVGSVGElement>(null);
  const links = useMemo(() => stripLinks(record.connections, stripShotIds(record)), [record]);
  const byId = useMemo(() => new Map(record.nodes.map((n) => [n.id, n])), [record.nodes]);

  useEffect(() => {
    if (!links.length) return;
    let frame = 0;
    const draw = () => {
      const root = svg.current;
      const view = useEditorStore.getState().readViewport?.();
      if (root && view) {
        const origin = root.getBoundingClientRect();
        for (const link of links) {
          const path = root.querySelector<SVGPathElement>(`[data-link-id="${CSS.escape(link.id)}"]`);
          const node = byId.get(link.nodeId);
          const card = document.querySelector<HTMLElement>(`[data-testid="shot-card"][data-shot-id="${CSS.escape(link.shotId)}"]`);
          if (!path || !node || !card) continue;
          const box = card.getBoundingClientRect();
          const from = toScreen(view, handlePoint(node, link.nodeIsSource ? 'source' : 'target'));
          path.setAttribute('d', cardLinkPath(from, { x: box.left + box.width / 2 - origin.left, y: box.top - origin.top }, link.nodeIsSource));
        }
      }
      frame = requestAnimationFrame(draw);
    };
    draw();
    return () => cancelAnimationFrame(frame);
  }, [links, byId]);

  if (!links.length) return null;
  return (
    <svg ref={svg} data-testid="strip-links" className="pointer-events-none absolute inset-0 z-[5] h-full w-full overflow-visible">
      {links.map((link) => (
        <path key={link.id} data-link-id={link.id} fill="none" stroke="var(--ic-edge)" strokeWidth={1.5} />
      ))}
    </svg>
  );
}
