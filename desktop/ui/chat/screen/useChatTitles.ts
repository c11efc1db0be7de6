// Naming a conversation after its first message: when it is sent, and when a used but unnamed
// conversation is opened. Title updates fail silently.
import { useEffect, useRef } from 'react';
import { api, contentToText, markStale } from '../../shell/api';
import { useUiStore } from '../../shell/state';
import type { ChatMessage } from '..';
import type { TopicRow } from '../topics/primaryTopic';
import type { SessionRow } from '../topics/sections';
import { titleOnFirstSend, titleOnOpenWanted } from './chatTitles';
import type { ChatAgent } from './useChatData';

async function rename(sessionId: string, title: string): Promise<void> {
  await api.updateSession(sessionId, { title });
  void markStale('sessions');
}

interface TitleContext {
  session: SessionRow;
  topic: TopicRow | undefined;
  multi: boolean;
  agent: ChatAgent | undefined;
}

const belongs = ({ session, topic }: TitleContext) => !!topic && topic.session_id === session.id;

/** Returns the hook to call just before a message is sent. */
export function useChatTitles(context: TitleContext, messages: ChatMessage[], threadActive: boolean): (text: string) => void {
  const tried = useRef(new Set<string>());
  const { session, topic, multi, agent } = context;

  useEffect(() => {
    if (!topic || tried.current.has(session.id)) return;
    const facts = { multi, topicBelongs: belongs(context), title: session.title, agent, threadActive, createdAt: session.created_at, updatedAt: session.updated_at };
    if (!titleOnOpenWanted(facts)) return;
    tried.current.add(session.id);
    (async () => {
      const list = await api.listMessages(topic.id);
      const ui = useUiStore.getState();
      if (ui.activeSessionId !== session.id || ui.activeTopicId !== topic.id) return;
      const records = Array.isArray(list) ? (list as { role?: string; content?: unknown }[]) : [];
      const first = records.map((m) => (m.role === 'user' ? contentToText(m.content as never).trim() : '')).find(Boolean);
      if (first) await rename(session.id, first);
    })().catch(() => tried.current.delete(session.id));
    // once per session, judged on the facts of the moment it opens
  }, [session.id, topic?.id, agent, multi, threadActive]);

  return (text) => {
    const hasUserMessage = messages.some((m) => m.role === 'user');
    const title = titleOnFirstSend({ multi, topicBelongs: belongs(context), title: session.title, agent, hasUserMessage }, text);
    if (title) rename(session.id, title).catch(() => undefined);
  };
}
