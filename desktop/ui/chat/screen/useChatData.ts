// The device data the chat screen reads, through the query cache.
import { useQuery } from '@tanstack/react-query';
import { useMemo } from 'react';
import { api, queries } from '../../shell/api';
import type { AgentRecord } from '../../shell/state';
import type { AgentLike, TopicMemberRecord } from '../members/engineInputs';
import type { SessionRow } from '../topics/sections';
import { groupSettings, recordList } from './records';

export const SESSIONS_REFRESH_MS = 10_000;

export type ChatAgent = AgentRecord & AgentLike & { avatar?: string; skills?: unknown; system_prompt?: string };

export function useSessions(): { sessions: SessionRow[]; loaded: boolean } {
  const query = useQuery({ ...queries.sessions(), refetchInterval: SESSIONS_REFRESH_MS });
  const sessions = useMemo(() => recordList<SessionRow>(query.data, 'sessions'), [query.data]);
  return { sessions, loaded: query.isSuccess || query.isError };
}

export function useAgents(): ChatAgent[] {
  const query = useQuery(queries.agents());
  return useMemo(() => recordList<ChatAgent>(query.data, 'agents'), [query.data]);
}

export function useSessionAgent(agentId: string | undefined): { agent: ChatAgent | undefined; known: boolean } {
  const query = useQuery(queries.agent(agentId));
  const raw = query.data as ChatAgent | { agent?: ChatAgent } | undefined;
  const agent = raw && 'agent' in raw && raw.agent ? raw.agent : (raw as ChatAgent | undefined);
  return { agent: agent?.id ? agent : undefined, known: !agentId || query.isSuccess || query.isError };
}

export function useTopicMembers(topicId: string | null): TopicMemberRecord[] {
  const query = useQuery(queries.topicMembers(topicId));
  return useMemo(() => {
    const value = query.data;
    const list = Array.isArray(value) ? value : (value as { members?: unknown } | undefined)?.members;
    return Array.isArray(list) ? (list as TopicMemberRecord[]) : [];
  }, [query.data]);
}

export function useGroupSettings() {
  const query = useQuery({ queryKey: ['settings', 'global'], queryFn: () => api.listSettings('global') });
  return useMemo(() => groupSettings(query.data), [query.data]);
}

export const agentSkills = (agent: ChatAgent | undefined): string[] =>
  Array.isArray(agent?.skills) ? agent.skills.filter((skill): skill is string => typeof skill === 'string' && skill.trim() !== '') : [];
