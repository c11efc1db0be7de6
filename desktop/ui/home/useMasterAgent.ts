// The BOSS agent of the home composer: taken from the agent list, else ensured on the device once
// per page (again only after a failure), whatever the number of effect runs.
import { useQuery } from '@tanstack/react-query';
import { useEffect, useMemo, useState } from 'react';
import { api, markStale, queries } from '../shell/api';
import type { AgentRecord } from '../shell/state';

let ensuring: Promise<string> | undefined;

/** The master agent's id from the device, one call at a time. */
export function ensureMaster(): Promise<string> {
  ensuring ??= api
    .ensureMasterAgent()
    .then(async (answer) => {
      const record = answer as { id?: unknown; agent?: { id?: unknown } } | null;
      const id = record?.id ?? record?.agent?.id;
      if (typeof id !== 'string' && typeof id !== 'number') throw new Error('会话创建失败');
      await markStale('agents');
      return String(id);
    })
    .catch((error: unknown) => {
      ensuring = undefined;
      throw error;
    });
  return ensuring;
}

export interface HomeAgent extends AgentRecord {
  avatar?: string;
  description?: string;
  skills?: unknown;
}

export function useHomeAgents(): { agents: HomeAgent[]; masterId: string | undefined; loaded: boolean } {
  const query = useQuery(queries.agents());
  const agents = useMemo(() => {
    const value = query.data;
    const list = Array.isArray(value) ? value : (value as { agents?: unknown } | undefined)?.agents;
    return Array.isArray(list) ? (list.filter((a) => typeof a?.id === 'string') as HomeAgent[]) : [];
  }, [query.data]);
  const listed = agents.find((a) => a.role === 'master')?.id;
  const [ensured, setEnsured] = useState<string>();
  useEffect(() => {
    if (!query.isSuccess || listed) return;
    let live = true;
    ensureMaster().then(
      (id) => live && setEnsured(id),
      () => {},
    );
    return () => void (live = false);
  }, [query.isSuccess, listed]);
  return { agents, masterId: listed ?? ensured, loaded: query.isSuccess };
}
