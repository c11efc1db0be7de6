// A card grid that renders only the rows near the view; rows are measured, so cards may differ in height.
import { useEffect, useLayoutEffect, useRef, useState, type ReactNode, type RefObject } from 'react';
import { useVirtualizer } from '@tanstack/react-virtual';

interface Props<T> {
  items: readonly T[];
  /** The element that scrolls; the grid may sit anywhere inside it. */
  scroller: RefObject<HTMLElement | null>;
  minCardWidth: number;
  estimateRowHeight: number;
  gap?: number;
  testId?: string;
  itemKey(item: T): string;
  renderItem(item: T): ReactNode;
}

const columnsFor = (width: number, min: number, gap: number) => Math.max(1, Math.floor((width + gap) / (min + gap)));

export function VirtualGrid<T>({ items, scroller, minCardWidth, estimateRowHeight, gap = 16, testId, itemKey, renderItem }: Props<T>) {
  const grid = useRef<HTMLDivElement>(null);
  const [columns, setColumns] = useState(1);
  const [offset, setOffset] = useState(0);
  // A parent's ref is attached after its children's layout effects: the scroller is read once
  // the whole commit is done, and the state change draws the grid against it.
  const [scrolling, setScrolling] = useState<HTMLElement | null>(null);
  useEffect(() => setScrolling(scroller.current), [scroller]);

  useLayoutEffect(() => {
    const element = grid.current;
    if (!element || !scrolling) return;
    const measure = () => {
      setColumns(columnsFor(element.clientWidth, minCardWidth, gap));
      setOffset(element.getBoundingClientRect().top - scrolling.getBoundingClientRect().top + scrolling.scrollTop);
    };
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [scrolling, minCardWidth, gap]);

  const rowCount = Math.ceil(items.length / columns);
  const rows = useVirtualizer({
    count: rowCount,
    getScrollElement: () => scrolling,
    estimateSize: () => estimateRowHeight + gap,
    overscan: 3,
    scrollMargin: offset,
  });

  return (
    <div ref={grid} data-testid={testId} className="relative w-full" style={{ height: rows.getTotalSize() }}>
      {rows.getVirtualItems().map((row) => (
        <div
          key={row.key}
          data-index={row.index}
          ref={rows.measureElement}
          className="absolute left-0 top-0 grid w-full"
          style={{ transform: `translateY(${row.start - offset}px)`, gridTemplateColumns: `repeat(${columns}, minmax(0, 1fr))`, gap, paddingBottom: gap }}
        >
          {items.slice(row.index * columns, row.index * columns + columns).map((item) => (
            <div key={itemKey(item)}>{renderItem(item)}</div>
          ))}
        </div>
      ))}
    </div>
  );
}
