// A scrolling list of fixed-height rows that renders only the rows in view.
import { useVirtualizer } from '@tanstack/react-virtual';
import { useRef, type ReactNode } from 'react';

interface Props<T> {
  items: readonly T[];
  rowHeight: number;
  keyOf(item: T): string;
  render(item: T): ReactNode;
  className?: string;
  label?: string;
}

export function VirtualList<T>({ items, rowHeight, keyOf, render, className = '', label }: Props<T>) {
  const scroller = useRef<HTMLDivElement>(null);
  const rows = useVirtualizer({ count: items.length, getScrollElement: () => scroller.current, estimateSize: () => rowHeight, overscan: 8 });
  return (
    <div ref={scroller} role="list" aria-label={label} className={`min-h-0 overflow-y-auto ${className}`}>
      <div style={{ height: rows.getTotalSize(), position: 'relative' }}>
        {rows.getVirtualItems().map((row) => (
          <div key={keyOf(items[row.index])} role="listitem" className="absolute left-0 right-0" style={{ top: row.start, height: rowHeight }}>
            {render(items[row.index])}
          </div>
        ))}
      </div>
    </div>
  );
}
