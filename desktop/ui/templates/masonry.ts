// Single templates in columns: each card goes into the currently shortest column.
export const columnCount = (width: number) => (width >= 1280 ? 4 : width >= 768 ? 3 : 2);

/** Estimated card height in column widths: the cover plus the caption. */
export const estimatedHeight = (ratio: number) => 1 / ratio + 0.25;

export function placeInColumns<T>(items: readonly T[], columns: number, ratioOf: (item: T) => number): T[][] {
  const lists: T[][] = Array.from({ length: Math.max(1, columns) }, () => []);
  const heights = lists.map(() => 0);
  for (const item of items) {
    const shortest = heights.indexOf(Math.min(...heights));
    lists[shortest].push(item);
    heights[shortest] += estimatedHeight(ratioOf(item));
  }
  return lists;
}
