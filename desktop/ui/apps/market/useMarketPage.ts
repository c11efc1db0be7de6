import { useEffect, useRef, useState } from 'react';
import { api } from '../../shell/api';
import type { MarketAppItem } from '../install/marketInstallSpec';
import type { MarketFilter } from './marketRows';

const ALL_PAGE_SIZE = 100;

const itemsOf = (list: unknown[]): MarketAppItem[] =>
  list.filter((item): item is MarketAppItem => typeof item === 'object' && item !== null && typeof (item as MarketAppItem).identifier === 'string');

async function everyApp(search: string): Promise<MarketAppItem[]> {
  const first = await api.market.list({ kind: 'app', q: search, page: 1, page_size: ALL_PAGE_SIZE });
  const pages = Math.ceil(first.total / ALL_PAGE_SIZE);
  const rest = await Promise.all(
    Array.from({ length: Math.max(0, pages - 1) }, (_, index) =>
      api.market.list({ kind: 'app', q: search, page: index + 2, page_size: ALL_PAGE_SIZE }),
    ),
  );
  return itemsOf([first, ...rest].flatMap((reply) => reply.items));
}

export interface MarketPage {
  loading: boolean;
  /** "全部": this page's items and the server's total; the others: every item matching the search. */
  items: MarketAppItem[];
  total: number;
  fetchedAll: boolean;
}

/** The market's items for the inputs; a reply whose inputs changed meanwhile is dropped. */
export function useMarketPage(filter: MarketFilter, search: string, page: number, size: number, reloads: number): MarketPage {
  const [state, setState] = useState<MarketPage>({ loading: true, items: [], total: 0, fetchedAll: false });
  const allCache = useRef<{ search: string; reloads: number; items: Promise<MarketAppItem[]> } | null>(null);
  useEffect(() => {
    let current = true;
    setState((shown) => ({ ...shown, loading: true }));
    if (filter === 'all') {
      api.market
        .list({ kind: 'app', q: search, page, page_size: size })
        .then((reply) => ({ items: itemsOf(reply.items), total: reply.total }))
        .catch(() => ({ items: [], total: 0 }))
        .then((reply) => current && setState({ loading: false, ...reply, fetchedAll: false }));
    } else {
      if (!allCache.current || allCache.current.search !== search || allCache.current.reloads !== reloads) {
        allCache.current = { search, reloads, items: everyApp(search).catch(() => []) };
      }
      void allCache.current.items.then((items) => current && setState({ loading: false, items, total: items.length, fetchedAll: true }));
    }
    return () => {
      current = false;
    };
  }, [filter, search, page, size, reloads]);
  return state;
}
