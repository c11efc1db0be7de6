// Grid split settings: lines are fractions of the picture; each direction's count is its lines + 1.

export interface SplitSettings {
  rows: number;
  columns: number;
  horizontalLines: readonly number[];
  verticalLines: readonly number[];
}

export type SplitAxis = 'horizontal' | 'vertical';

export const MAX_SPLIT_COUNT = 12;
const LINE_GAP = 0.01;

export const evenLines = (count: number): number[] => Array.from({ length: count - 1 }, (_, i) => (i + 1) / count);

export const defaultSplit = (): SplitSettings => ({ rows: 2, columns: 2, horizontalLines: [0.5], verticalLines: [0.5] });

const clampCount = (count: number): number => Math.min(MAX_SPLIT_COUNT, Math.max(1, Math.floor(Number.isFinite(count) ? count : 1)));

const linesKey = (axis: SplitAxis) => (axis === 'horizontal' ? 'horizontalLines' : 'verticalLines');
const countKey = (axis: SplitAxis) => (axis === 'horizontal' ? 'rows' : 'columns');

const withLines = (settings: SplitSettings, axis: SplitAxis, lines: number[]): SplitSettings => ({
  ...settings,
  [linesKey(axis)]: lines,
  [countKey(axis)]: lines.length + 1,
});

/** Sets a direction's count (1…12) and spaces its lines evenly. */
export const setSplitCount = (settings: SplitSettings, axis: SplitAxis, count: number): SplitSettings =>
  withLines(settings, axis, evenLines(clampCount(count)));

/** Adds a line in the middle of the largest gap (0 and 1 included); returns its index to select. */
export function addSplitLine(settings: SplitSettings, axis: SplitAxis): { settings: SplitSettings; index: number } {
  const lines = [...settings[linesKey(axis)]].sort((a, b) => a - b);
  const stops = [0, ...lines, 1];
  let best = 0;
  for (let i = 1; i < stops.length - 1; i++) if (stops[i + 1] - stops[i] > stops[best + 1] - stops[best]) best = i;
  const line = (stops[best] + stops[best + 1]) / 2;
  const next = [...lines.slice(0, best), line, ...lines.slice(best)];
  return { settings: withLines(settings, axis, next), index: best };
}

/** Moves a line, keeping it 0.01 inside its neighbours (0 and 1 included). */
export function dragSplitLine(settings: SplitSettings, axis: SplitAxis, index: number, value: number): SplitSettings {
  const lines = [...settings[linesKey(axis)]];
  if (index < 0 || index >= lines.length) return settings;
  const low = (index > 0 ? lines[index - 1] : 0) + LINE_GAP;
  const high = (index < lines.length - 1 ? lines[index + 1] : 1) - LINE_GAP;
  lines[index] = Math.min(high, Math.max(low, value));
  return withLines(settings, axis, lines);
}

export function removeSplitLine(settings: SplitSettings, axis: SplitAxis, index: number): SplitSettings {
  const lines = settings[linesKey(axis)];
  if (index < 0 || index >= lines.length) return settings;
  return withLines(settings, axis, lines.filter((_, i) => i !== index));
}

export const resetSplitLines = (settings: SplitSettings): SplitSettings => ({
  ...settings,
  horizontalLines: evenLines(settings.rows),
  verticalLines: evenLines(settings.columns),
});

/** Cut positions in pixels along one axis, from 0 to the size; repeated positions are dropped so no tile is empty. */
export function cutPositions(lines: readonly number[], count: number, size: number): number[] {
  if (lines.length === 0) return Array.from({ length: count + 1 }, (_, i) => Math.floor((i * size) / count));
  const inner = lines.map((line) => Math.floor(line * size + 0.5)).filter((p) => p > 0 && p < size);
  return [0, ...new Set(inner.sort((a, b) => a - b)), size];
}

export interface Tile {
  row: number;
  column: number;
  x: number;
  y: number;
  width: number;
  height: number;
}

/** The tiles, row by row, of a picture cut by the settings. */
export function splitTiles(settings: SplitSettings, picture: { width: number; height: number }): Tile[] {
  const xs = cutPositions(settings.verticalLines, settings.columns, picture.width);
  const ys = cutPositions(settings.horizontalLines, settings.rows, picture.height);
  const tiles: Tile[] = [];
  for (let row = 0; row < ys.length - 1; row++)
    for (let column = 0; column < xs.length - 1; column++)
      tiles.push({ row, column, x: xs[column], y: ys[row], width: xs[column + 1] - xs[column], height: ys[row + 1] - ys[row] });
  return tiles;
}

export function splitInfo(settings: SplitSettings, picture: { width: number; height: number } | null): { count: string; average: string; heading: string } {
  const n = settings.rows * settings.columns;
  const known = picture && picture.width > 0 && picture.height > 0;
  return {
    count: `切片数量 ${n} 个`,
    average: `平均约 ${known ? `${Math.floor(picture.width / settings.columns)} x ${Math.floor(picture.height / settings.rows)}` : '未知'}`,
    heading: `生成 ${n} 个图片子节点，并按原图网格排列到画布右侧`,
  };
}

export interface TileNodeLayout {
  title: string;
  x: number;
  y: number;
  width: number;
  height: number;
}

/** Where a tile's node goes: a grid right of the source, each tile the source's box divided by the grid. */
export function tileNodeLayout(
  source: { x: number; y: number; width: number; height: number; title?: string },
  grid: { rows: number; columns: number },
  tile: Pick<Tile, 'row' | 'column'>,
): TileNodeLayout {
  const width = source.width / grid.columns;
  const height = source.height / grid.rows;
  return {
    title: `${source.title || '图片'} ${tile.row + 1}-${tile.column + 1}`,
    x: source.x + source.width + 96 + tile.column * (width + 16),
    y: source.y + tile.row * (height + 16),
    width,
    height,
  };
}
