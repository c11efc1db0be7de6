// A scrolled list that mounts only the rows in view; the outline and the asset list can grow large.
import { useVirtualizer } from '@tanstack/react-virtual';
import { useRef } from 'react';

export function VirtualRows<T>({ items, rowHeight, testId, render }: { items: readonly T[]; rowHeight: number; testId: string; render(item: T): React.ReactNode }) {
  const scroller = useRef<HTMLDivElement>(null);
  const rows = useVirtualizer({ count: items.length, getScrollElement: () => scroller.current, estimateSize: () => rowHeight, overscan: 6 });
  return (
    <div ref={scroller} data-testid={testId} className="min-h-0 flex-1 overflow-y-auto">
      <div className="relative" style={{ height: rows.getTotalSize() }}>
        {rows.getVirtualItems().map((row) => (
          <div key={row.key} className="absolute left-0 right-0" style={{ top: row.start, height: row.size }}>
            {render(items[row.index])}
          </div>
        ))}
      </div>
    </div>
  );
}
