// How many market cards fit the free space: cards are 280 × 200 px with gaps that widen from 1024 px on.

export const DEFAULT_PAGE = { columns: 1, rows: 10 };

export function gridGaps(width: number): { column: number; row: number } {
  return width >= 1024 ? { column: 24, row: 20 } : { column: 16, row: 16 };
}

/** `height` is the container's height without its vertical padding. */
export function gridPageSize(width: number, height: number): { columns: number; rows: number; size: number } {
  const gaps = gridGaps(width);
  const free = height - 60 - 58;
  const columns = Math.max(1, Math.floor((width + gaps.column) / (280 + gaps.column)));
  const rows = Math.max(1, Math.floor((free + gaps.row) / (200 + gaps.row)));
  return { columns, rows, size: columns * rows };
}
