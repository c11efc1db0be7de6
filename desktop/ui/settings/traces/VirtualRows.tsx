// A scrolling box that renders only the rows in view (plus a few), each of a fixed height.
import { useRef, type ReactNode } from 'react';
import { useVirtualizer } from '@tanstack/react-virtual';

interface VirtualRowsProps<Row> {
  rows: readonly Row[];
  rowHeight: number;
  overscan: number;
  className: string;
  testId: string;
  renderRow(row: Row): ReactNode;
}

export function VirtualRows<Row>({ rows, rowHeight, overscan, className, testId, renderRow }: VirtualRowsProps<Row>) {
  const scroller = useRef<HTMLDivElement>(null);
  const virtual = useVirtualizer({ count: rows.length, getScrollElement: () => scroller.current, estimateSize: () => rowHeight, overscan });
  return (
    <div ref={scroller} className={className} data-testid={testId}>
      <div style={{ height: virtual.getTotalSize(), position: 'relative' }}>
        {virtual.getVirtualItems().map((item) => (
          <div
            key={item.key}
            style={{ position: 'absolute', top: 0, left: 0, right: 0, height: rowHeight, transform: `translateY(${item.start}px)`, contain: 'strict' }}
          >
            {renderRow(rows[item.index])}
          </div>
        ))}
      </div>
    </div>
  );
}
