// What the topic panel's row actions do on the device and in the store.
import { api, markStale } from '../../shell/api';
import { openTopicWindow } from '../../shell/host';
import { dialogs, useUiStore } from '../../shell/state';
import { UNTITLED_TOPIC } from '../../shell/state/agents';
import { primaryTopic, type TopicRow } from './primaryTopic';
import type { SessionRow } from './sections';

const sessionOf = (reply: unknown): SessionRow | undefined => {
  const inner = (reply as { session?: SessionRow } | null)?.session ?? (reply as SessionRow | null);
  return inner?.id ? inner : undefined;
};

/** After a delete: the row below, else the one above, else none. */
export function neighbourAfterDelete(rows: SessionRow[], deletedId: string): SessionRow | undefined {
  const at = rows.findIndex((row) => row.id === deletedId);
  if (at < 0) return undefined;
  return rows[at + 1] ?? rows[at - 1];
}

export async function setPinned(session: SessionRow): Promise<void> {
  await api.updateSession(session.id, { pinned: !session.pinned });
  await markStale('sessions');
}

export async function renameSession(session: SessionRow): Promise<void> {
  const answer = await dialogs.prompt('重命名话题', session.title || UNTITLED_TOPIC, { placeholder: '话题名称' });
  const title = answer?.trim();
  if (!title) return;
  await api.updateSession(session.id, { title });
  await markStale('sessions');
}

export async function autoName(session: SessionRow): Promise<void> {
  const topic = await primaryTopic(session);
  const named = (await api.autoNameTopic(topic.id)) as TopicRow | { topic?: TopicRow };
  const title = ('topic' in named && named.topic ? named.topic : (named as TopicRow)).title?.trim();
  if (title) await api.updateSession(session.id, { title });
  await markStale('sessions');
  await markStale('topics');
}

export async function copySession(session: SessionRow): Promise<void> {
  const copy = sessionOf(await api.duplicateSession(session.id));
  await markStale('sessions');
  if (copy) useUiStore.getState().setActiveSession(copy.id);
}

export async function openInWindow(session: SessionRow): Promise<void> {
  const topic = await primaryTopic(session);
  await openTopicWindow(topic.id);
}

export async function deleteSessionRow(session: SessionRow, rows: SessionRow[], activeAgentId: string): Promise<void> {
  await api.deleteSession(session.id);
  useUiStore.getState().clearSessionChatComposerDraft(session.id);
  await markStale('sessions');
  if (useUiStore.getState().activeSessionId !== session.id) return;
  const next = neighbourAfterDelete(rows, session.id);
  if (next) return useUiStore.getState().setActiveSession(next.id);
  const created = sessionOf(await api.createSession({ agent_id: session.agent_id || activeAgentId, title: UNTITLED_TOPIC }));
  await markStale('sessions');
  if (created && useUiStore.getState().activeSessionId === session.id) useUiStore.getState().setActiveSession(created.id);
}
