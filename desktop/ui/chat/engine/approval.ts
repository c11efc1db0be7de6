// The supervisor's request to run a member's task, waiting for the user's answer in the chat view.
import { patchRunSlot, type GroupApproval } from './stores';

const waiting = new Map<string, (approved: boolean) => void>();

/** Publishes the request under the conversation key; a stop (abort) answers it as refused. */
export function waitForApproval(key: string, request: GroupApproval, signal: AbortSignal): Promise<boolean> {
  waiting.get(key)?.(false);
  return new Promise<boolean>((resolve) => {
    const settle = (approved: boolean) => {
      if (waiting.get(key) !== settle) return;
      waiting.delete(key);
      signal.removeEventListener('abort', refuse);
      patchRunSlot(key, { groupApproval: undefined });
      resolve(approved);
    };
    const refuse = () => settle(false);
    waiting.set(key, settle);
    patchRunSlot(key, { groupApproval: request });
    if (signal.aborted) refuse();
    else signal.addEventListener('abort', refuse, { once: true });
  });
}

export function answerApproval(key: string | undefined, approved: boolean): void {
  if (key) waiting.get(key)?.(approved);
}
