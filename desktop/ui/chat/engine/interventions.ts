// Stop, regenerate, edit, remove, retry a save, and steering a running reply.
import { nowIso } from './time';
import type { ConversationEngine } from './engine';
import { HANDOFF_NOTICE, groupHistory, plainHistory } from './historyPayload';
import { runHandles, steerTargetsFor } from './registry';
import { routeRun } from './send';
import { ordinaryChat } from './chatTurn';
import { firstApplied, type SteerOutcome } from './steer';
import { patchRunSlot, setLiveReply, sharedChat } from './stores';
import { SUPERVISOR_NAME } from './texts';
import type { AttachmentRef, ChatMessage } from './types';
import type { ConvRef } from './conversation';

export const REGENERATE_GAP_MS = 1500;

/** Stops everything that runs in the conversation. */
export async function stop(engine: ConversationEngine): Promise<void> {
  const ref = engine.ref;
  if (!ref) return;
  engine.deps.channel.cancelTopic(ref.topicId);
  const expiring = engine.expireOpenQuestions(ref, false);
  for (const handle of runHandles(ref.key)) handle.abort();
  setLiveReply(ref.key, undefined);
  patchRunSlot(ref.key, { groupApproval: undefined, runtimeMessages: undefined, running: undefined });
  await expiring;
}

const streaming = (engine: ConversationEngine) => {
  const ref = engine.ref;
  const slot = ref ? sharedChat.getState().runs[ref.key] : undefined;
  return !!ref && (runHandles(ref.key).length > 0 || (slot?.memberRuns ?? 0) > 0);
};

function dropFrom(engine: ConversationEngine, ref: ConvRef, from: number): void {
  const list = engine.listed();
  const gone = list.slice(from);
  engine.replaceList(ref, list.slice(0, from));
  const live = sharedChat.getState().liveReplies[ref.key];
  for (const message of gone) {
    void engine.pending.remove(message.id);
    if (live?.id === message.id) setLiveReply(ref.key, undefined);
    void engine.deps.api.deleteMessage(message.id).catch(() => undefined);
  }
}

/**
 * Sends a stored user message again, without a new user message; history = what came before it.
 * In a group, a replaced reply of the session agent itself (no agent id, not a hand-over notice, not
 * the supervisor's note) is redone as the ordinary chat; any other goes through the routing.
 */
function redo(engine: ConversationEngine, ref: ConvRef, user: ChatMessage, before: ChatMessage[], replaced: ChatMessage | undefined): Promise<boolean> {
  const turn = { input: user.content, images: user.images, attachments: user.attachments, history: [] as unknown[] };
  const { members, sessionAgentId } = engine.settings;
  if (!members.length) return ordinaryChat(engine, ref, { ...turn, history: plainHistory(before) });
  const ownReply = replaced?.role === 'assistant' && !replaced.agentId && replaced.kind !== HANDOFF_NOTICE && replaced.name !== SUPERVISOR_NAME;
  if (ownReply) return ordinaryChat(engine, ref, { ...turn, history: groupHistory(before, sessionAgentId) });
  return routeRun(engine, ref, before, turn);
}

export function regenerate(engine: ConversationEngine, messageId: string): boolean {
  const now = engine.deps.now();
  if (streaming(engine) || now - engine.lastRegenerateAt < REGENERATE_GAP_MS) return false;
  engine.lastRegenerateAt = now;
  const ref = engine.ref;
  const list = engine.listed();
  const at = list.findIndex((m) => m.id === messageId);
  if (!ref || at < 0 || list[at].role !== 'assistant') return false;
  let userAt = at - 1;
  while (userAt >= 0 && list[userAt].role !== 'user') userAt--;
  dropFrom(engine, ref, at);
  if (userAt < 0) return false;
  void redo(engine, ref, list[userAt], list.slice(0, userAt), list[at]);
  return true;
}

export async function editMessage(engine: ConversationEngine, messageId: string, text: string): Promise<boolean> {
  const trimmed = text.trim();
  const ref = engine.ref;
  const list = engine.listed();
  const at = list.findIndex((m) => m.id === messageId);
  if (!trimmed || !ref || streaming(engine) || at < 0 || list[at].role !== 'user') return false;
  const edited: ChatMessage = { ...list[at], content: trimmed };
  dropFrom(engine, ref, at + 1);
  engine.write(ref, edited);
  await engine.deps.api.updateMessage(messageId, { content: [{ type: 'text', text: trimmed }] }).catch(() => undefined);
  void redo(engine, ref, edited, list.slice(0, at), list[at + 1]);
  return true;
}

export async function removeMessage(engine: ConversationEngine, messageId: string): Promise<void> {
  const ref = engine.ref;
  await engine.pending.remove(messageId);
  if (ref) {
    engine.drop(ref, messageId);
    if (sharedChat.getState().liveReplies[ref.key]?.id === messageId) setLiveReply(ref.key, undefined);
  }
  await engine.deps.api.deleteMessage(messageId).catch(() => undefined);
}

export async function retryPersistMessage(engine: ConversationEngine, messageId: string): Promise<boolean> {
  const ref = engine.ref;
  if (!ref) return false;
  const record = engine.pending.find(messageId);
  const shown = engine.messages().find((m) => m.id === messageId);
  if ((record && record.scope !== ref.scope) || (!record && !shown)) return false;
  const base: ChatMessage = { ...(record ?? shown!) };
  const merged: ChatMessage = { ...base, ...shown };
  for (const key of ['interruptResume', 'productImageUploadResume', 'generatedImages', 'generatedVideos', 'model'] as const) {
    if (merged[key] === undefined && base[key] !== undefined) (merged as unknown as Record<string, unknown>)[key] = base[key];
  }
  if (record?.attachments && merged.attachments) {
    merged.attachments = merged.attachments.map((a, i) => ({ ...a, preview_text: a.preview_text ?? record.attachments![i]?.preview_text }));
  }
  delete merged.pending;
  const { topicId: _t, threadId: _th, scope: _s, ...message } = merged as ChatMessage & { topicId?: string; threadId?: string; scope?: string };
  const ok = await engine.save(ref, message);
  if (!ok) return false;
  if (sharedChat.getState().liveReplies[ref.key]?.id === messageId) setLiveReply(ref.key, undefined);
  await engine.reloadHistory(ref);
  return true;
}

export interface SteerInputOptions {
  attachments?: AttachmentRef[];
  fileContexts?: unknown[];
  supplementOf?: string;
  signal?: AbortSignal;
}

export function steer(engine: ConversationEngine, text: string, options: SteerInputOptions = {}): Promise<SteerOutcome> {
  const ref = engine.ref;
  const trimmed = text.trim();
  const targets = ref ? steerTargetsFor(ref.key) : [];
  if (!ref || !trimmed || !targets.length) return Promise.resolve({ kind: 'returned', reason: 'unsupported_path' });
  let appended = false;
  const appendOnce = (target: ConvRef, save: (m: ChatMessage) => Promise<unknown>) => {
    if (appended) return;
    appended = true;
    const message: ChatMessage = { id: engine.deps.newId(), role: 'user', content: trimmed, createdAt: nowIso(engine.deps.now()), persistStatus: 'saving' };
    if (options.attachments?.length) message.attachments = options.attachments;
    if (options.supplementOf) message.supplementOf = options.supplementOf;
    engine.write(target, message);
    void save(message);
  };
  return firstApplied(targets.map((t) => t.send({ text: trimmed, attachments: options.attachments, fileContexts: options.fileContexts, supplementOf: options.supplementOf, signal: options.signal, appendOnce })));
}
