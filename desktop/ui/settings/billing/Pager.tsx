// Previous / next pager of the credit tables, and the page that follows a shrinking total.
import { useEffect } from 'react';
import { pageCount } from './pagerWindow';

/** The page count of a total; when the total shrinks below the page, the page moves to the last one. */
export function usePageCount(total: unknown, size: number, page: number, setPage: (page: number) => void): number {
  const pages = pageCount(total, size);
  useEffect(() => {
    if (total !== undefined && page > pages) setPage(pages);
  }, [total, page, pages, setPage]);
  return pages;
}

interface PagerProps {
  label: string;
  page: number;
  pages: number;
  loading: boolean;
  onPage(page: number): void;
}

const button = 'rounded-md border border-border px-3 py-1 text-sm disabled:opacity-50 hover:bg-accent';

export function Pager({ label, page, pages, loading, onPage }: PagerProps) {
  if (pages <= 1) return null;
  return (
    <nav aria-label={label} className="mt-2 flex items-center justify-end gap-2 text-sm">
      <button type="button" className={button} disabled={loading || page <= 1} onClick={() => onPage(page - 1)}>
        上一页
      </button>
      <span>
        {page} / {pages}
      </span>
      <button type="button" className={button} disabled={loading || page >= pages} onClick={() => onPage(page + 1)}>
        下一页
      </button>
    </nav>
  );
}
