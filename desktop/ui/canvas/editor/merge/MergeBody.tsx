import { useMemo, useRef, useState } from 'react';
import { useCanvasStore } from '../../documents/canvasStore';
import type { CanvasNode } from '../../documents/types';
import { updateNode } from '../state/canvasEdits';
import { useEditorStore } from '../state/editorStore';
import { droppedOrder, durationText, mergeInputs, movedOrder, slotAt } from './mergeList';
import { runMerge } from './mergeRun';

const stop = (e: React.PointerEvent) => e.stopPropagation();

/** Rows dragged into a gap of the list; the gap is read from the rows' screen positions, so the board's zoom does not matter. */
function useRowDrag(list: React.RefObject<HTMLOListElement | null>, onDrop: (id: string, slot: number) => void) {
  const [drag, setDrag] = useState<{ id: string; slot: number } | null>(null);
  const slot = (y: number) => slotAt([...(list.current?.children ?? [])].map((row) => row.getBoundingClientRect()).map((r) => r.top + r.height / 2), y);
  const rowHandlers = (id: string, enabled: boolean) => ({
    onPointerDown: (e: React.PointerEvent<HTMLLIElement>) => {
      e.stopPropagation();
      if (!enabled || e.button !== 0) return;
      e.currentTarget.setPointerCapture(e.pointerId);
      setDrag({ id, slot: slot(e.clientY) });
    },
    onPointerMove: (e: React.PointerEvent) => drag && setDrag({ id: drag.id, slot: slot(e.clientY) }),
    onPointerUp: () => {
      if (drag) onDrop(drag.id, drag.slot);
      setDrag(null);
    },
    onPointerCancel: () => setDrag(null),
  });
  return { drag, rowHandlers };
}

/** The merge list: connected videos in merge order, reordered by dragging or the arrows, joined by "合并视频". */
export function MergeBody({ node, readOnly }: { node: CanvasNode; readOnly: boolean }) {
  const canvasId = useEditorStore((s) => s.canvasId);
  const record = useCanvasStore((s) => s.projects.find((p) => p.id === canvasId));
  const inputs = useMemo(() => (record ? mergeInputs(record, node.id) : []), [record, node.id]);
  const [merging, setMerging] = useState(false);
  const writeOrder = (mergeOrder: string[]) => {
    if (!canvasId || readOnly || mergeOrder.join('\n') === inputs.map((n) => n.id).join('\n')) return;
    updateNode(canvasId, node.id, (n) => ({ ...n, metadata: { ...n.metadata, mergeOrder } }));
  };
  const move = (id: string, step: -1 | 1) => writeOrder(movedOrder(inputs, id, step));
  const list = useRef<HTMLOListElement>(null);
  const { drag, rowHandlers } = useRowDrag(list, (id, slot) => writeOrder(droppedOrder(inputs, id, slot)));
  const gapAbove = (i: number) => drag !== null && drag.slot === i;
  const gapBelow = (i: number) => drag !== null && i === inputs.length - 1 && drag.slot === inputs.length;
  const merge = async () => {
    if (!canvasId) return;
    setMerging(true);
    try {
      await runMerge(canvasId, node.id);
    } finally {
      setMerging(false);
    }
  };
  const emptyText = node.type === 'video' ? '把视频节点连到这里,按顺序合并成一个(≥2 段)' : '把视频节点连到这里,按顺序合并成一个';
  return (
    <div data-testid="merge-body" data-canvas-no-zoom="" className="flex h-full flex-col gap-2 p-3 text-sm">
      {inputs.length === 0 ? (
        <p className="flex-1 text-[var(--ic-muted)]">{emptyText}</p>
      ) : (
        <ol ref={list} className="flex-1 space-y-1 overflow-auto">
          {inputs.map((input, i) => (
            <li
              key={input.id}
              data-testid="merge-item"
              data-dragging={drag?.id === input.id || undefined}
              {...rowHandlers(input.id, !readOnly)}
              className={`flex cursor-grab touch-none select-none items-center gap-2 rounded border border-[var(--ic-node-border)] px-2 py-1 data-[dragging]:opacity-50 ${gapAbove(i) ? 'border-t-2 border-t-[var(--ic-primary)]' : ''} ${gapBelow(i) ? 'border-b-2 border-b-[var(--ic-primary)]' : ''}`}
            >
              <span className="text-xs text-[var(--ic-muted)]">{i + 1}</span>
              <span className="flex-1 truncate">{input.title || '视频'}</span>
              <span className="text-xs text-[var(--ic-muted)]">{durationText(input.metadata.durationMs)}</span>
              <button type="button" title="上移" aria-label="上移" disabled={readOnly || i === 0} onPointerDown={stop} onClick={() => move(input.id, -1)} className="px-1 disabled:opacity-40">
                ↑
              </button>
              <button type="button" title="下移" aria-label="下移" disabled={readOnly || i === inputs.length - 1} onPointerDown={stop} onClick={() => move(input.id, 1)} className="px-1 disabled:opacity-40">
                ↓
              </button>
            </li>
          ))}
        </ol>
      )}
      <p className="text-xs text-[var(--ic-muted)]">≥2 段 · 上下箭头调整顺序 · 拼接后无音轨</p>
      <button
        type="button"
        disabled={readOnly || merging}
        onPointerDown={stop}
        onClick={() => void merge()}
        className="rounded-md bg-[var(--ic-primary)] px-3 py-1.5 text-white disabled:opacity-50"
      >
        {merging ? '合并中…' : '合并视频'}
      </button>
    </div>
  );
}
