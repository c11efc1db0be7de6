// A sheet model drawn as absolutely placed cells in a sized box; only the rows and columns in view
// mount. A merged anchor draws while any row it covers is in view.
import { useVirtualizer } from '@tanstack/react-virtual';
import { useEffect, useMemo, useRef, useState } from 'react';
import type { SheetCell, SheetModel } from '../../sheets';
import { GRID, useStyleClasses } from './sheetStyleRules';

function offsets(sizes: number[]): number[] {
  const starts = [0];
  for (const size of sizes) starts.push(starts.at(-1)! + size);
  return starts;
}

export const ZOOM_MIN = 25;

/** Rows the first commit draws; the rest of the view follows in the next task, keeping each task short. */
const FIRST_PASS_ROWS = 16;

function useFirstPass(): boolean {
  const [first, setFirst] = useState(true);
  useEffect(() => {
    const timer = setTimeout(() => setFirst(false));
    return () => clearTimeout(timer);
  }, []);
  return first;
}
export const ZOOM_MAX = 200;

export function SheetGrid({ model }: { model: SheetModel }) {
  const scroller = useRef<HTMLDivElement>(null);
  const [zoom, setZoom] = useState(100);
  const scale = zoom / 100;
  const rowStarts = useMemo(() => offsets(model.rowHeights), [model]);
  const columnStarts = useMemo(() => offsets(model.columnWidths), [model]);
  const byRow = useMemo(() => {
    const rows = new Map<number, SheetCell[]>();
    for (const cell of model.cells) {
      const row = rows.get(cell.row);
      if (row) row.push(cell);
      else rows.set(cell.row, [cell]);
    }
    return rows;
  }, [model]);
  const styleClasses = useStyleClasses(model.styles);
  const anchors = useMemo(() => new Map(model.merges.map((merge) => [`${merge.row}:${merge.column}`, merge])), [model]);
  const rows = useVirtualizer({ count: model.rowHeights.length, getScrollElement: () => scroller.current, estimateSize: (index) => model.rowHeights[index]! * scale, overscan: 8 });
  const columns = useVirtualizer({ horizontal: true, count: model.columnWidths.length, getScrollElement: () => scroller.current, estimateSize: (index) => model.columnWidths[index]! * scale, overscan: 4 });
  const firstPass = useFirstPass();
  const rowsInView = rows.getVirtualItems().map((item) => item.index);
  const visibleRows = firstPass ? rowsInView.slice(0, FIRST_PASS_ROWS) : rowsInView;
  const visibleColumns = new Set(columns.getVirtualItems().map((item) => item.index));
  const firstRow = visibleRows[0] ?? 0;
  // anchors above the window whose merge reaches into it
  const merged = model.merges.filter((merge) => merge.row < firstRow && merge.row + merge.rows > firstRow).map((merge) => merge.row);
  const drawnRows = [...new Set([...merged, ...visibleRows])];
  const fit = () => {
    const width = scroller.current?.clientWidth ?? 0;
    const total = columnStarts.at(-1)!;
    if (width && total) setZoom(Math.max(10, Math.min(100, Math.floor((width / total) * 100))));
  };
  const button = 'rounded border border-border px-2 py-0.5 text-xs disabled:opacity-40';
  return (
    <div className="flex h-full min-h-0 flex-col gap-2">
      <div className="flex items-center gap-2">
        <button type="button" className={button} disabled={zoom <= ZOOM_MIN} onClick={() => setZoom(Math.max(ZOOM_MIN, zoom - 10))}>缩小表格</button>
        <span className="text-xs">{`${zoom}%`}</span>
        <button type="button" className={button} disabled={zoom >= ZOOM_MAX} onClick={() => setZoom(Math.min(ZOOM_MAX, zoom + 10))}>放大表格</button>
        <button type="button" className={button} onClick={fit}>适应宽度</button>
        <button type="button" className={button} onClick={() => setZoom(100)}>100%</button>
      </div>
      <div ref={scroller} className="min-h-0 flex-1 overflow-auto bg-white" data-testid="sheet-grid">
        <div style={{ position: 'relative', width: columnStarts.at(-1)! * scale, height: rowStarts.at(-1)! * scale }}>
          <div style={{ position: 'absolute', inset: 0, transform: `scale(${scale})`, transformOrigin: 'top left', width: columnStarts.at(-1), height: rowStarts.at(-1) }}>
            {visibleRows.map((row) => (
              <div key={`r${row}`} aria-hidden className="absolute left-0 right-0" style={{ top: rowStarts[row + 1]! - 1, borderBottom: GRID }} />
            ))}
            {[...visibleColumns].map((column) => (
              <div key={`c${column}`} aria-hidden className="absolute bottom-0 top-0" style={{ left: columnStarts[column + 1]! - 1, borderRight: GRID }} />
            ))}
            {drawnRows.flatMap((row) =>
              (byRow.get(row) ?? []).map((cell) => {
                const merge = anchors.get(`${cell.row}:${cell.column}`);
                const span = merge?.columns ?? 1;
                const inView = Array.from({ length: span }, (_, offset) => cell.column + offset).some((column) => visibleColumns.has(column));
                if (!inView) return null;
                return (
                  <div
                    key={`${cell.row}:${cell.column}`}
                    data-cell={`${cell.row}:${cell.column}`}
                    className={`absolute flex overflow-hidden ${styleClasses[cell.style]}`}
                    style={{
                      left: columnStarts[cell.column],
                      top: rowStarts[cell.row],
                      width: columnStarts[cell.column + span]! - columnStarts[cell.column]!,
                      height: rowStarts[cell.row + (merge?.rows ?? 1)]! - rowStarts[cell.row]!,
                      zIndex: merge ? 1 : undefined,
                    }}
                  >
                    {cell.text}
                  </div>
                );
              }),
            )}
          </div>
        </div>
      </div>
    </div>
  );
}
