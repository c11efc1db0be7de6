// "助理管理": a session without an agent gets one first; then the agent editor opens on its
// identity tab, in the skill manager dialog over the chat.
import { api, markStale } from '../../shell/api';
import { useUiStore } from '../../shell/state';

export const ASSISTANT_MANAGEMENT = '助理管理';
const DEFAULT_AGENT_NAME = '助理';

interface Ports {
  createAgent(record: Record<string, unknown>): Promise<unknown>;
  updateSession(id: string, record: Record<string, unknown>): Promise<unknown>;
}

const createdId = (reply: unknown): string => {
  const record = reply as { id?: unknown; agent?: { id?: unknown } } | null;
  const id = record?.agent?.id ?? record?.id;
  if (typeof id !== 'string' || !id) throw new Error('助理创建失败');
  return id;
};

/** The session's agent id, creating and attaching an agent when it has none. */
export async function ensureSessionAgent(session: { id: string; title?: string; agent_id?: string }, model: string, ports: Ports = api): Promise<string> {
  if (session.agent_id) return session.agent_id;
  const agentId = createdId(await ports.createAgent({ name: session.title?.trim() || DEFAULT_AGENT_NAME, model }));
  await ports.updateSession(session.id, { agent_id: agentId });
  return agentId;
}

export async function openAssistantManagement(session: { id: string; title?: string; agent_id?: string }): Promise<void> {
  const ui = useUiStore.getState();
  const hadAgent = !!session.agent_id;
  const agentId = await ensureSessionAgent(session, ui.model);
  if (!hadAgent) {
    ui.setActiveAgent(agentId);
    void markStale('sessions');
    void markStale('agents');
  }
  ui.setSkillManagerOpen(true, agentId, session.id, '身份');
}
