// Loads the prompt pages for a query; a newer query wins over answers still under way.
import { useCallback, useEffect, useRef, useState } from 'react';
import { emptyList, hasMore, mergePage, queryOf, type PromptListState } from './promptList';
import { emptyPromptSource, type PromptSource } from './promptSource';

export interface PromptFilter {
  keyword: string;
  tags: string[];
  category: string;
}

export function usePromptList(filter: PromptFilter, source: PromptSource = emptyPromptSource) {
  const [state, setState] = useState<PromptListState>(emptyList);
  const [loading, setLoading] = useState(false);
  const [failed, setFailed] = useState(false);
  const generation = useRef(0);
  const stateRef = useRef(state);
  stateRef.current = state;

  const load = useCallback(
    async (page: number) => {
      const mine = page === 1 ? ++generation.current : generation.current;
      setLoading(true);
      try {
        const answer = await source(queryOf(filter.keyword, filter.tags, filter.category, page));
        if (mine !== generation.current) return;
        setState((current) => mergePage(current, page, answer));
        setFailed(false);
      } catch {
        if (mine === generation.current) setFailed(true);
      } finally {
        if (mine === generation.current) setLoading(false);
      }
    },
    [source, filter.keyword, filter.tags, filter.category],
  );

  useEffect(() => void load(1), [load]);

  const loadMore = useCallback(() => {
    if (!loading && hasMore(stateRef.current)) void load(stateRef.current.page + 1);
  }, [load, loading]);

  return { state, loading, failed, loadMore };
}
