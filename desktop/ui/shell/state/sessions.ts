import { changes } from '../api';
import { useUiStore } from './uiStore';

/** Deletes a session on the device and drops its composer drafts. */
export async function deleteSession(sessionId: string): Promise<void> {
  await changes.deleteSession(sessionId);
  useUiStore.getState().clearSessionChatComposerDraft(sessionId);
}
