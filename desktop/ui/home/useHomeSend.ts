// Starting a conversation from the home composer: a new session with the mentioned employee (else
// BOSS), the draft handed to the chat view, the chat tab opened. On failure the draft stays.
import { useRef, useState } from 'react';
import { changes } from '../shell/api';
import { notices, useUiStore } from '../shell/state';
import { fileKind } from '../chat';
import { MIXED_BODY, MIXED_TITLE, SEND_FAILED, SEND_FAILED_BODY, SESSION_FAILED, planHomeSend } from './homeSend';
import type { Mention } from './mention';
import { ensureMaster } from './useMasterAgent';

export const HOME_DRAFT_KEY = 'home';

interface Attachment {
  name?: string;
  mime?: string;
}

const sessionIdOf = (created: unknown) => {
  const record = created as { id?: unknown; session?: { id?: unknown } } | null;
  const id = record?.id ?? record?.session?.id;
  return typeof id === 'string' || typeof id === 'number' ? String(id) : undefined;
};

export function useHomeSend(masterId: string | undefined, onSent: () => void) {
  const [busy, setBusy] = useState(false);
  const inFlight = useRef(false);

  const send = async (mention: Mention | undefined) => {
    if (inFlight.current) return;
    const ui = useUiStore.getState();
    const draft = ui.chatComposerDrafts[HOME_DRAFT_KEY];
    const attachments = (draft?.attachments ?? []) as Attachment[];
    const files = attachments.map((a) => ({ name: a.name ?? '', kind: fileKind({ name: a.name ?? '', mime: a.mime ?? '' }) }));
    const plan = planHomeSend({ text: draft?.text ?? '', mention, files, busy: false });
    if (plan.kind === 'nothing') return;
    if (plan.kind === 'mixed') return void notices.info(MIXED_TITLE, MIXED_BODY);
    inFlight.current = true;
    setBusy(true);
    try {
      const agentId = plan.agentId ?? masterId ?? (await ensureMaster());
      const sessionId = sessionIdOf(await changes.createSession({ agent_id: agentId, title: plan.title }));
      if (!sessionId) throw new Error(SESSION_FAILED);
      const now = useUiStore.getState();
      now.activateChatTarget(agentId, sessionId);
      now.setPendingChatDraft({ sessionId, text: plan.text, attachments: draft?.attachments ?? [], images: draft?.images ?? [], file_contexts: draft?.file_contexts ?? [] });
      now.clearChatComposerDraft(HOME_DRAFT_KEY);
      onSent();
      now.setTab('chat');
    } catch (error) {
      const message = error instanceof Error ? error.message : '';
      notices.error(SEND_FAILED, message || SEND_FAILED_BODY);
    } finally {
      inFlight.current = false;
      setBusy(false);
    }
  };

  return { send, busy };
}
