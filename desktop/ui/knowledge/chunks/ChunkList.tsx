// The chunks themselves, virtualised: a file can have thousands of them.
import { useVirtualizer } from '@tanstack/react-virtual';
import { useRef } from 'react';
import type { Chunk } from './chunkView';
import { shownText } from './chunkView';

interface Props {
  chunks: Chunk[];
  full: boolean;
  selected: ReadonlySet<number>;
  busy: boolean;
  onSelect(index: number, on: boolean): void;
  onToggle(chunk: Chunk): void;
  onRemoveTag(chunk: Chunk, tag: string): void;
}

export function ChunkList({ chunks, full, selected, busy, onSelect, onToggle, onRemoveTag }: Props) {
  const scroller = useRef<HTMLDivElement>(null);
  const rows = useVirtualizer({ count: chunks.length, getScrollElement: () => scroller.current, estimateSize: () => 120, overscan: 6 });
  return (
    <div ref={scroller} className="min-h-0 flex-1 overflow-y-auto" data-testid="chunk-list">
      <div style={{ height: rows.getTotalSize(), position: 'relative' }}>
        {rows.getVirtualItems().map((item) => {
          const chunk = chunks[item.index];
          const label = `切片 ${chunk.index + 1}`;
          return (
            <div
              key={chunk.index}
              ref={rows.measureElement}
              data-index={item.index}
              data-chunk={chunk.index}
              className="absolute left-0 right-0 pb-2"
              style={{ transform: `translateY(${item.start}px)` }}
            >
              <article className={`rounded-lg border border-border p-3 ${chunk.enabled ? '' : 'opacity-60'}`}>
                <div className="flex items-center gap-2">
                  <input
                    type="checkbox"
                    aria-label={`选择切片 ${chunk.index + 1}`}
                    checked={selected.has(chunk.index)}
                    onChange={(event) => onSelect(chunk.index, event.target.checked)}
                  />
                  <span className="mr-auto text-xs font-medium">{label}</span>
                  <button
                    type="button"
                    disabled={busy}
                    title={chunk.enabled ? '禁用该分段检索' : '启用该分段检索'}
                    className={`rounded-full px-2 py-0.5 text-xs ${chunk.enabled ? 'bg-emerald-500/15 text-emerald-600 dark:text-emerald-400' : 'bg-muted text-muted-foreground'}`}
                    onClick={() => onToggle(chunk)}
                  >
                    {chunk.enabled ? '已启用' : '已禁用'}
                  </button>
                </div>
                <p className="mt-2 whitespace-pre-wrap break-words text-sm">{shownText(chunk.content, full)}</p>
                {chunk.tags.length > 0 && (
                  <div className="mt-2 flex flex-wrap gap-1">
                    {chunk.tags.map((tag) => (
                      <button
                        key={tag}
                        type="button"
                        disabled={busy}
                        title={`移除标签 ${tag}`}
                        aria-label={`移除标签 ${tag}`}
                        className="rounded-full bg-accent px-2 py-0.5 text-xs"
                        onClick={() => onRemoveTag(chunk, tag)}
                      >
                        {`${tag} ×`}
                      </button>
                    ))}
                  </div>
                )}
              </article>
            </div>
          );
        })}
      </div>
    </div>
  );
}
