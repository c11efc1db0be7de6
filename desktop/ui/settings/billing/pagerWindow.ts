// Page arithmetic of the paged tables.

export const pageCount = (total: unknown, size: number) => Math.max(1, Math.ceil((Number(total) || 0) / size));

export const clampPage = (page: number, pages: number) => Math.min(Math.max(1, page), Math.max(1, pages));

export type PagerItem = number | 'gap';

/** Up to five page buttons around the page; with more pages, "…" and the last one when the window stops short of them. */
export function pagerWindow(page: number, pages: number): PagerItem[] {
  const start = Math.max(1, Math.min(page - 2, pages - 4));
  const end = Math.min(pages, start + 4);
  const items: PagerItem[] = [];
  for (let p = start; p <= end; p += 1) items.push(p);
  if (pages > 5) {
    if (end < pages - 1) items.push('gap');
    if (end < pages) items.push(pages);
  }
  return items;
}
