import { useMemo, useState } from 'react';
import { useCanvasStore } from '../../documents/canvasStore';
import type { CanvasNode } from '../../documents/types';
import { updateNode } from '../state/canvasEdits';
import { useEditorStore } from '../state/editorStore';
import { durationText, mergeInputs, movedOrder } from './mergeList';
import { runMerge } from './mergeRun';

const stop = (e: React.PointerEvent) => e.stopPropagation();

/** The merge list: connected videos in merge order, reordered by arrows, joined by "合并视频". */
export function MergeBody({ node, readOnly }: { node: CanvasNode; readOnly: boolean }) {
  const canvasId = useEditorStore((s) => s.canvasId);
  const record = useCanvasStore((s) => s.projects.find((p) => p.id === canvasId));
  const inputs = useMemo(() => (record ? mergeInputs(record, node.id) : []), [record, node.id]);
  const [merging, setMerging] = useState(false);
  const move = (id: string, step: -1 | 1) => {
    if (!canvasId || readOnly) return;
    const mergeOrder = movedOrder(inputs, id, step);
    updateNode(canvasId, node.id, (n) => ({ ...n, metadata: { ...n.metadata, mergeOrder } }));
  };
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
        <ol className="flex-1 space-y-1 overflow-auto">
          {inputs.map((input, i) => (
            <li key={input.id} data-testid="merge-item" className="flex items-center gap-2 rounded border border-[var(--ic-node-border)] px-2 py-1">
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
