// Storing one message on the device, with the pending store as the net under it.
import { ApiError } from '../../shell/api/ApiError';
import { mapErrorText } from '../../shell/errors';
import type { PendingRecord, PendingStore } from './pendingStore';
import { toRecord, updateFields, fromRecord } from './record';
import { NOT_SAVED_TITLE, SAVE_FAILED } from './texts';
import type { ChatMessage, PersistStatus } from './types';

export const ID_EXISTS = '消息 id 已存在';

export interface SaveApi {
  createMessage(record: Record<string, unknown>): Promise<unknown>;
  getMessage(id: string): Promise<unknown>;
  updateMessage(id: string, record: Record<string, unknown>): Promise<unknown>;
}

export interface SaveTarget {
  topicId: string;
  threadId: string;
  identity: string;
  scope: string;
}

export interface SaveContext {
  api: SaveApi;
  pending: PendingStore;
  stillCurrent(identity: string): boolean;
  currentModel(): string;
  /** An assistant message whose question this engine already answered. */
  isAnswered(message: ChatMessage): boolean;
  /** Shows the storage state on the listed message. */
  showStatus(id: string, status: PersistStatus, error?: string): void;
  notify(title: string, body: string): void;
}

/** The text a failed call shows: the server's message, mapped; never the bare status line. */
export function failureText(error: unknown): string {
  const raw = error instanceof ApiError ? error.serverMessage : error instanceof Error ? error.message : '';
  return (raw && (mapErrorText(raw) ?? raw)) || SAVE_FAILED;
}

const pendingRecord = (message: ChatMessage, target: SaveTarget, status: 'saving' | 'failed', error?: string): PendingRecord => {
  const record: PendingRecord = { ...message, topicId: target.topicId, threadId: target.threadId, scope: target.scope, persistStatus: status };
  delete record.pending;
  if (error) record.persistError = error;
  else delete record.persistError;
  return record;
};

async function recoverExisting(ctx: SaveContext, message: ChatMessage, target: SaveTarget): Promise<boolean> {
  const found = fromStored(await ctx.api.getMessage(message.id));
  if (!ctx.stillCurrent(target.identity)) return false;
  if (!found || found.topic !== target.topicId || found.thread !== target.threadId || found.role !== message.role) return false;
  await ctx.api.updateMessage(message.id, updateFields(message));
  return ctx.stillCurrent(target.identity);
}

function fromStored(record: unknown): { topic: string; thread: string; role: string } | undefined {
  const message = fromRecord(record);
  if (!message) return undefined;
  const r = record as Record<string, unknown>;
  return { topic: String(r.topic_id ?? ''), thread: String(r.thread_id ?? ''), role: message.role };
}

/** Saves a message; true when it is on the device (or needs not be). */
export async function saveMessage(ctx: SaveContext, target: SaveTarget, input: ChatMessage, options: { notice?: boolean } = {}): Promise<boolean> {
  if (!target.topicId) return false;
  const message = input.role === 'assistant' ? { ...input, model: input.model || ctx.currentModel() || undefined } : input;
  if (!ctx.stillCurrent(target.identity)) {
    await ctx.pending.upsert(pendingRecord(message, target, 'failed', SAVE_FAILED));
    return false;
  }
  if (message.role === 'assistant' && ctx.isAnswered(message)) {
    await ctx.pending.remove(message.id);
    return true;
  }
  void ctx.pending.upsert(pendingRecord(message, target, 'saving'));
  ctx.showStatus(message.id, 'saving');
  let error: unknown;
  try {
    await ctx.api.createMessage(toRecord(message, target.topicId, target.threadId));
    if (ctx.stillCurrent(target.identity)) return finishSaved(ctx, message.id);
  } catch (caught) {
    error = caught;
    if (caught instanceof ApiError && caught.status === 409 && caught.message.includes(ID_EXISTS)) {
      try {
        if (await recoverExisting(ctx, message, target)) return finishSaved(ctx, message.id);
      } catch (again) {
        error = again;
      }
    }
  }
  const text = failureText(error);
  await ctx.pending.upsert(pendingRecord(message, target, 'failed', text));
  if (!ctx.stillCurrent(target.identity)) return false;
  ctx.showStatus(message.id, 'failed', text);
  if (options.notice !== false) ctx.notify(NOT_SAVED_TITLE, text);
  return false;
}

async function finishSaved(ctx: SaveContext, id: string): Promise<boolean> {
  await ctx.pending.remove(id);
  ctx.showStatus(id, 'saved');
  return true;
}
