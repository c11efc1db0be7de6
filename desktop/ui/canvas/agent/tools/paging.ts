// The list tools' paging: sizes kept within bounds, pages past the end answer the last one.
import { clamp, wholeNumber } from './schema';

export interface Paged<T> {
  total: number;
  page: number;
  pageSize: number;
  items: T[];
}

export function pageOf<T>(all: readonly T[], page: unknown, pageSize: unknown, defaultSize = 20, largest = 100): Paged<T> {
  const size = clamp(wholeNumber(pageSize) || defaultSize, 1, largest);
  const pages = Math.max(1, Math.ceil(all.length / size));
  const at = clamp(wholeNumber(page) ?? 1, 1, pages);
  return { total: all.length, page: at, pageSize: size, items: all.slice((at - 1) * size, at * size) };
}
