import { QueryClient, type QueryKey } from '@tanstack/react-query';

export const DEFAULT_STALE_MS = 5000;

export function createQueryClient(): QueryClient {
  return new QueryClient({
    defaultOptions: { queries: { staleTime: DEFAULT_STALE_MS, refetchOnWindowFocus: false } },
  });
}

/** The page's one query cache. */
export const queryClient = createQueryClient();

/** Marks every cached query whose key begins with the given parts as stale. */
export function markStale(...prefix: QueryKey): Promise<void> {
  return queryClient.invalidateQueries({ queryKey: prefix });
}
