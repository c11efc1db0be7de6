// Home market reads of the developer centre. Failures keep the values shown before.
import { queryOptions } from '@tanstack/react-query';
import { api } from '../../shell/api';
import type { DevProject } from './developerRules';

const record = (value: unknown): Record<string, unknown> => (value && typeof value === 'object' ? (value as Record<string, unknown>) : {});

export interface Notification {
  action?: string;
  item_id?: string | number;
  item_name?: string;
  detail?: string;
  created_time?: number;
}

export const devQueries = {
  projects: () => queryOptions({ queryKey: ['market-dev-items'], queryFn: async () => (await api.market.dev.myItems()) as DevProject[] }),
  notifications: () =>
    queryOptions({
      queryKey: ['market-dev-notifications'],
      queryFn: async () => {
        const reply = await api.market.dev.notifications();
        return { items: reply.items as Notification[], read_time: reply.read_time };
      },
    }),
  earning: () =>
    queryOptions({
      queryKey: ['market-dev-earning'],
      queryFn: async () => {
        const data = record((await api.market.dev.earning()).data);
        return { balance: Number(data.balance) || 0, total_earned: Number(data.total_earned) || 0 };
      },
    }),
  breakdown: () =>
    queryOptions({
      queryKey: ['market-dev-breakdown'],
      queryFn: async () => {
        const data = (await api.market.dev.earningBreakdown()).data;
        return (Array.isArray(data) ? data : []) as { app_id?: string; count?: number; share?: number }[];
      },
    }),
  payouts: () =>
    queryOptions({
      queryKey: ['market-dev-payouts'],
      queryFn: async () => (await api.market.dev.payouts()) as { amount?: number; status?: number; created_time?: number; note?: string }[],
    }),
};
