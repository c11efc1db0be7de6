// How agents are named and ordered everywhere in the shell, and the two ways into an agent's chat.
import { api, markStale } from '../api';

export interface AgentRecord {
  id: string;
  name?: string;
  role?: string;
  pinned?: boolean;
  tags?: { category?: string; visibility?: string } | null;
  updated_at?: string | number;
  created_at?: string | number;
}

export interface SessionRecord {
  id: string;
  agent_id?: string;
  title?: string;
  updated_at?: string | number;
  created_at?: string | number;
}

export const UNNAMED_AGENT = '未命名助理';
export const UNTITLED_TOPIC = '未命名话题';

const EMPLOYEE_ORDER: Record<string, number> = {
  boss: 0,
  'video-editor': 1,
  'image-designer': 3,
  'ops-copywriter': 5,
  'market-research': 6,
  'new-media-operator': 7,
};

export function agentDisplayName(agent: AgentRecord, fallback = UNNAMED_AGENT): string {
  if (agent.role === 'master') return 'BOSS';
  return agent.name?.trim() || fallback;
}

const isEmployee = (agent: AgentRecord) => agent.tags?.category === 'digital-employee';
const isListed = (agent: AgentRecord) => agent.tags?.visibility !== 'internal' && agent.tags?.category !== 'app-internal-agent';

export function recordTime(record: { updated_at?: string | number; created_at?: string | number }): number {
  const value = record.updated_at ?? record.created_at;
  if (value === undefined || value === null || value === '') return 0;
  const time = typeof value === 'number' ? value : Date.parse(value);
  return Number.isFinite(time) ? time : 0;
}

/** The agent's newest session. */
export function defaultSession(agentId: string, sessions: SessionRecord[]): SessionRecord | undefined {
  return sessions.filter((s) => s.agent_id === agentId).sort((a, b) => recordTime(b) - recordTime(a))[0];
}

export function orderAgents(agents: AgentRecord[], sessions: SessionRecord[]): AgentRecord[] {
  const sessionTime = (agent: AgentRecord) => {
    const session = defaultSession(agent.id, sessions);
    return session ? recordTime(session) : 0;
  };
  const rank = (agent: AgentRecord) => EMPLOYEE_ORDER[agent.id] ?? Number.MAX_SAFE_INTEGER;
  return agents.filter(isListed).sort((a, b) => {
    if (!!a.pinned !== !!b.pinned) return a.pinned ? -1 : 1;
    if (isEmployee(a) && isEmployee(b) && rank(a) !== rank(b)) return rank(a) - rank(b);
    if (isEmployee(a) !== isEmployee(b)) return isEmployee(a) ? -1 : 1;
    return sessionTime(b) - sessionTime(a) || recordTime(b) - recordTime(a);
  });
}

const listOf = <T>(value: unknown, key: string): T[] => {
  if (Array.isArray(value)) return value as T[];
  const inner = (value as Record<string, unknown> | null)?.[key];
  return Array.isArray(inner) ? (inner as T[]) : [];
};

async function sessionsOf(agentId: string): Promise<SessionRecord[]> {
  return listOf<SessionRecord>(await api.listSessions(agentId), 'sessions');
}

async function createSession(agentId: string, title: string): Promise<SessionRecord> {
  const created = (await api.createSession({ agent_id: agentId, title })) as SessionRecord | { session?: SessionRecord };
  void markStale('sessions');
  return 'session' in created && created.session ? created.session : (created as SessionRecord);
}

/** The agent's default session, created under its display name when it has none. */
export async function openAgentChat(agent: AgentRecord): Promise<SessionRecord> {
  const existing = defaultSession(agent.id, await sessionsOf(agent.id));
  return existing ?? createSession(agent.id, agentDisplayName(agent));
}

/** The default session when none of its topics has messages yet, else a new untitled one. */
export async function freshSession(agent: AgentRecord): Promise<SessionRecord> {
  const existing = defaultSession(agent.id, await sessionsOf(agent.id));
  if (existing) {
    const topics = listOf<{ message_count?: number; messages?: number }>(await api.listTopics(existing.id), 'topics');
    if (topics.every((topic) => !(topic.message_count ?? topic.messages ?? 0))) return existing;
  }
  return createSession(agent.id, UNTITLED_TOPIC);
}
