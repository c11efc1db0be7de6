// Home market reads of the community, cached per input so a late reply for old inputs is never shown.
import { queryOptions } from '@tanstack/react-query';
import { api } from '../../shell/api';
import type { MarketItem } from './items';

export interface ListInputs {
  kind: string;
  q: string;
  category: string;
  page: number;
  size: number;
}

const EMPTY = { total: 0, items: [] as MarketItem[] };

export const marketQueries = {
  list: (inputs: ListInputs) =>
    queryOptions({
      queryKey: ['market-list', inputs],
      queryFn: async () => {
        try {
          const reply = await api.market.list({ kind: inputs.kind, q: inputs.q || undefined, category: inputs.category || undefined, page: inputs.page, page_size: inputs.size });
          return { total: reply.total, items: reply.items as MarketItem[] };
        } catch {
          return EMPTY;
        }
      },
      staleTime: 30000,
    }),
  categories: (kind: string) =>
    queryOptions({
      queryKey: ['market-categories', kind],
      queryFn: async () => {
        try {
          return (await api.market.categories(kind)) as { category: string; count: number }[];
        } catch {
          return [];
        }
      },
      staleTime: 60000,
    }),
  detail: (kind: string, identifier: string) =>
    queryOptions({
      queryKey: ['market-detail', kind, identifier],
      queryFn: async () => {
        const reply = await api.market.detail(kind, identifier);
        return reply.success ? (reply.data as MarketItem) : null;
      },
    }),
  versions: (kind: string, identifier: string, enabled: boolean) =>
    queryOptions({
      queryKey: ['market-versions', kind, identifier],
      queryFn: async () => {
        try {
          return (await api.market.versions(kind, identifier)) as { version?: string; status?: number; created_time?: number }[];
        } catch {
          return [];
        }
      },
      enabled,
    }),
};
