// The spreadsheet thumbnail: a band with the sheet name and a grid of the first rows.

export interface SheetPreview {
  name: string;
  /** Used columns and rows of the sheet (0 when the sheet does not say). */
  usedColumns: number;
  usedRows: number;
  /** Text of a cell, 1-based like the sheet. */
  cell: (row: number, column: number) => string;
}

export const SHEET_CANVAS = { width: 640, height: 480 };
const BAND_HEIGHT = 38;
const GRID_LEFT = 16;
const GRID_TOP = 50;
const GRID_WIDTH = 608;
const ROW_HEIGHT = 24;
const MAX_COLUMNS = 6;
const MAX_ROWS = 16;
const DEFAULT_COLUMNS = 6; // A1:F12 when the sheet has no used range
const DEFAULT_ROWS = 12;

export function columnLetters(index: number): string {
  let letters = '';
  for (let n = index; n > 0; n = Math.floor((n - 1) / 26)) letters = String.fromCharCode(65 + ((n - 1) % 26)) + letters;
  return letters;
}

export function drawSheetPreview(ctx: CanvasRenderingContext2D, sheet: SheetPreview): void {
  ctx.fillStyle = '#ffffff';
  ctx.fillRect(0, 0, SHEET_CANVAS.width, SHEET_CANVAS.height);
  ctx.fillStyle = '#e8f3ed';
  ctx.fillRect(0, 0, SHEET_CANVAS.width, BAND_HEIGHT);
  ctx.fillStyle = '#24734a';
  ctx.font = 'bold 16px sans-serif';
  ctx.textBaseline = 'alphabetic';
  ctx.fillText(sheet.name, 14, 25, GRID_WIDTH);

  const columns = Math.min(MAX_COLUMNS, sheet.usedColumns || DEFAULT_COLUMNS);
  const rows = Math.min(MAX_ROWS, sheet.usedRows || DEFAULT_ROWS);
  const columnWidth = GRID_WIDTH / columns;
  ctx.font = '12px sans-serif';
  ctx.textBaseline = 'middle';
  ctx.strokeStyle = '#dfe5e2';
  ctx.lineWidth = 1;

  for (let row = 0; row <= rows; row++) {
    const y = GRID_TOP + row * ROW_HEIGHT;
    for (let column = 0; column < columns; column++) {
      const x = GRID_LEFT + column * columnWidth;
      if (row === 0) {
        ctx.fillStyle = '#f1f5f3';
        ctx.fillRect(x, y, columnWidth, ROW_HEIGHT);
      }
      ctx.strokeRect(x, y, columnWidth, ROW_HEIGHT);
      const text = row === 0 ? columnLetters(column + 1) : sheet.cell(row, column + 1);
      if (!text) continue;
      ctx.save();
      ctx.beginPath();
      ctx.rect(x + 5, y, columnWidth - 10, ROW_HEIGHT);
      ctx.clip();
      ctx.fillStyle = '#33443a';
      ctx.fillText(text, x + 6, y + ROW_HEIGHT / 2);
      ctx.restore();
    }
  }
}
