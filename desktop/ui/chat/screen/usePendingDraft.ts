// A message prepared elsewhere (home page, templates) for this conversation: sent once, as soon as
// the conversation can take it.
import { useEffect, useRef } from 'react';
import { useUiStore } from '../../shell/state';
import type { Conversation } from '..';
import type { AttachmentRef } from '../engine';

interface PendingDraft {
  sessionId?: string;
  text: string;
  images?: unknown[];
  attachments?: unknown[];
  file_contexts?: unknown[];
  skillIds?: string[];
}

export interface PendingDraftFacts {
  sessionId: string;
  topicId: string | null;
  running: boolean;
  /** The session's agent is loaded, failed to load, or there is none; always so for a multi conversation. */
  agentKnown: boolean;
  conversation: Conversation | null;
  beforeSend(text: string): void;
}

export function usePendingDraft({ sessionId, topicId, running, agentKnown, conversation, beforeSend }: PendingDraftFacts): void {
  const draft = useUiStore((s) => s.pendingChatDraft) as PendingDraft | null;
  // set synchronously: a doubled effect run must not send twice
  const sending = useRef<PendingDraft | null>(null);

  useEffect(() => {
    if (!draft || sending.current === draft || !conversation || !topicId || running || !agentKnown) return;
    if (draft.sessionId && draft.sessionId !== sessionId) return;
    sending.current = draft;
    if (draft.skillIds?.length) useUiStore.getState().setTopicSkills(topicId, draft.skillIds);
    beforeSend(draft.text);
    void conversation
      .send(draft.text, {
        images: draft.images as string[] | undefined,
        attachments: draft.attachments as AttachmentRef[] | undefined,
        fileContexts: draft.file_contexts,
      })
      .then((sent) => {
        if (sent && useUiStore.getState().pendingChatDraft === draft) useUiStore.getState().setPendingChatDraft(null);
      });
  }, [draft, conversation, topicId, running, agentKnown, sessionId, beforeSend]);
}
