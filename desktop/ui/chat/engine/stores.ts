// Page-wide chat state shared by every engine: run state and live replies by scoped key, context
// usage by topic, dismissed questions, message origins and the recent-conversations cache.
import { createStore } from 'zustand/vanilla';
import type { ContextUsage } from './events';
import type { ChatMessage } from './types';

export interface GroupApproval {
  memberName: string;
  instruction: string;
}

export interface RunSlot {
  runtimeMessages?: ChatMessage[];
  running?: boolean;
  memberRuns?: number;
  groupApproval?: GroupApproval;
}

export interface SharedChatState {
  runs: Record<string, RunSlot>;
  liveReplies: Record<string, ChatMessage>;
  contextUsage: Record<string, ContextUsage>;
  dismissed: Record<string, true>;
  origins: Record<string, string>;
}

const empty = (): SharedChatState => ({ runs: {}, liveReplies: {}, contextUsage: {}, dismissed: {}, origins: {} });

export const sharedChat = createStore<SharedChatState>()(empty);

function without<T>(record: Record<string, T>, key: string): Record<string, T> {
  if (!(key in record)) return record;
  const next = { ...record };
  delete next[key];
  return next;
}

export function setLiveReply(key: string, message: ChatMessage | undefined): void {
  sharedChat.setState((s) => ({ liveReplies: message ? { ...s.liveReplies, [key]: message } : without(s.liveReplies, key) }));
}

export function patchRunSlot(key: string, patch: Partial<RunSlot>): void {
  sharedChat.setState((s) => {
    const slot = { ...s.runs[key], ...patch };
    for (const field of Object.keys(slot) as (keyof RunSlot)[]) if (slot[field] === undefined) delete slot[field];
    return { runs: Object.keys(slot).length ? { ...s.runs, [key]: slot } : without(s.runs, key) };
  });
}

/** Mirrors a conversation's list while a group turn or member runs go on, so a run keeps writing when the user switches away. */
export function startMirror(key: string, list: ChatMessage[]): void {
  if (!sharedChat.getState().runs[key]?.runtimeMessages) patchRunSlot(key, { runtimeMessages: list });
}

/** Drops the mirror once neither an orchestration nor a member run remains. */
export function endMirrorWhenIdle(key: string): void {
  const slot = sharedChat.getState().runs[key];
  if (slot?.runtimeMessages && !slot.running && !slot.memberRuns) patchRunSlot(key, { runtimeMessages: undefined });
}

/** Member runs streaming for a conversation: never below 0, removed at 0. */
export function addMemberRuns(key: string, delta: number): void {
  const next = Math.max(0, (sharedChat.getState().runs[key]?.memberRuns ?? 0) + delta);
  patchRunSlot(key, { memberRuns: next || undefined });
}

export const setContextUsage = (topicId: string, usage: ContextUsage) =>
  sharedChat.setState((s) => ({ contextUsage: { ...s.contextUsage, [topicId]: usage } }));

export const dismissQuestion = (messageId: string, interruptId: string) =>
  sharedChat.setState((s) => ({ dismissed: { ...s.dismissed, [`${messageId}:${interruptId}`]: true } }));

/** Reopens a question the user had closed. */
export const restoreQuestion = (messageId: string, interruptId: string) =>
  sharedChat.setState((s) => ({ dismissed: without(s.dismissed, `${messageId}:${interruptId}`) }));

export const noteOrigin = (messageId: string, scope: string) =>
  sharedChat.setState((s) => (s.origins[messageId] === scope ? s : { origins: { ...s.origins, [messageId]: scope } }));

// The last list of recently left conversations, for an instant reopen.
const RECENT_LIMIT = 24;
export const RECENT_MAX_AGE_MS = 10 * 60 * 1000;
const recent = new Map<string, { messages: ChatMessage[]; leftAt: number }>();

export function rememberRecent(key: string, messages: ChatMessage[], now: number): void {
  recent.delete(key);
  recent.set(key, { messages, leftAt: now });
  while (recent.size > RECENT_LIMIT) recent.delete(recent.keys().next().value!);
}

export function recentList(key: string, now: number): ChatMessage[] | undefined {
  const entry = recent.get(key);
  return entry && now - entry.leftAt <= RECENT_MAX_AGE_MS ? entry.messages : undefined;
}

/** Forgets everything held in memory (a real change of user, and tests). */
export function resetSharedChat(): void {
  sharedChat.setState(empty(), true);
  recent.clear();
}
