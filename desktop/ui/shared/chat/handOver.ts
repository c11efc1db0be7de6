import { changes, markStale } from '../../shell/api';
import { api } from '../../shell/api';
import { useUiStore } from '../../shell/state';

// Starts a conversation with an agent and hands a draft to the chat composer.

export const SESSION_FALLBACK_TITLE = '语音对话';

/** The new session's title: the message's first 24 characters, else the fallback. */
export function sessionTitle(message: string): string {
  return [...message.trim()].slice(0, 24).join('') || SESSION_FALLBACK_TITLE;
}

export class HandOverError extends Error {}

/** The master agent's id, ensured on the device when none is in hand. */
export async function masterAgentId(inHand?: string | null): Promise<string> {
  if (inHand) return inHand;
  const agent = (await api.ensureMasterAgent()) as { id?: unknown; agent?: { id?: unknown } } | null;
  const id = agent?.id ?? agent?.agent?.id;
  if (typeof id !== 'string' && typeof id !== 'number') throw new HandOverError('会话创建失败');
  await markStale('agents');
  return String(id);
}

/** Creates a session for the agent, switches the chat to it and leaves the draft in its composer. */
export async function handOverToChat(agentId: string, message: string): Promise<void> {
  const created = (await changes.createSession({ agent_id: agentId, title: sessionTitle(message) })) as { id?: unknown; session?: { id?: unknown } } | null;
  const sessionId = created?.id ?? created?.session?.id;
  if (typeof sessionId !== 'string' && typeof sessionId !== 'number') throw new HandOverError('会话创建失败');
  const ui = useUiStore.getState();
  ui.activateChatTarget(agentId, String(sessionId));
  ui.setPendingChatDraft({ sessionId: String(sessionId), text: message, attachments: [] });
  ui.setTab('chat');
}
