// Merging the device's history with what this page holds locally.
import { fnv1a36 } from '../../shared/fnv';
import type { PendingRecord } from './pendingStore';
import { NOT_SAVED_TITLE } from './texts';
import type { AttachmentRef, ChatMessage, InterruptState } from './types';

export const SESSION_AGENT = '\u0000session-agent';

export const answerId = (messageId: string, interruptId: string) => `${messageId}-answer-${fnv1a36(interruptId)}`;

export interface HistoryInput {
  device: ChatMessage[];
  /** The list the page shows now (in-memory versions). */
  local: ChatMessage[];
  /** This scope's pending-store records. */
  pending: PendingRecord[];
  /** Ids whose save is under way in this page. */
  saving: ReadonlySet<string>;
}

export interface HistoryResult {
  messages: ChatMessage[];
  /** Pending records now on the device. */
  stored: string[];
}

function mergedState(device: InterruptState | undefined, local: InterruptState | undefined): InterruptState {
  if (device === 'active') return 'active';
  if (device === 'staged') return local === 'active' || local === 'staged' ? local : 'expired';
  return 'expired';
}

function withPreviews(device: AttachmentRef[] | undefined, local: AttachmentRef[] | undefined): AttachmentRef[] | undefined {
  if (!device?.length || !local?.length) return device;
  return device.map((ref, i) => {
    const mine = local.find((l) => l.id !== undefined && l.id === ref.id) ?? local[i];
    if (!mine) return ref;
    const out = { ...ref };
    if (!out.data_url && mine.data_url) out.data_url = mine.data_url;
    if (!out.preview_text && mine.preview_text) out.preview_text = mine.preview_text;
    return out;
  });
}

/** Questions that are not the latest assistant message of their agent can no longer be answered. */
export function expireSuperseded(messages: ChatMessage[]): ChatMessage[] {
  const seen = new Set<string>();
  const out = messages.slice();
  for (let i = out.length - 1; i >= 0; i--) {
    const m = out[i];
    if (m.role !== 'assistant') continue;
    const agent = m.agentId ?? SESSION_AGENT;
    if (seen.has(agent) && m.interrupt && m.interruptState !== 'expired') out[i] = { ...m, interruptState: 'expired' };
    seen.add(agent);
  }
  return out;
}

export function mergeHistory({ device, local, pending, saving }: HistoryInput): HistoryResult {
  const onDevice = new Set(device.map((m) => m.id));
  const localById = new Map<string, ChatMessage>();
  for (const m of pending) localById.set(m.id, m);
  for (const m of local) localById.set(m.id, m);
  const merged = device.map((m) => {
    let out = m;
    if (m.interrupt && onDevice.has(answerId(m.id, m.interrupt.id))) {
      out = { ...out };
      delete out.interrupt;
      delete out.interruptState;
    }
    const mine = localById.get(m.id);
    if (!mine) return out;
    out = { ...out, attachments: withPreviews(out.attachments, mine.attachments) };
    if (!out.attachments) delete out.attachments;
    if (out.interrupt) out.interruptState = mergedState(m.interruptState, mine.interruptState);
    return out;
  });
  const stored = pending.filter((r) => onDevice.has(r.id)).map((r) => r.id);
  const local_ = new Map(local.map((m) => [m.id, m]));
  const waiting = pending
    .filter((r) => !onDevice.has(r.id))
    .map((r): ChatMessage => {
      const shown = local_.get(r.id) ?? stripPending(r);
      if (shown.persistStatus !== 'saving' || saving.has(r.id)) return shown;
      return { ...shown, persistStatus: 'failed', persistError: shown.persistError || NOT_SAVED_TITLE };
    });
  const known = new Set([...onDevice, ...pending.map((r) => r.id)]);
  const localOnly = local.filter((m) => !known.has(m.id));
  return { messages: expireSuperseded([...merged, ...waiting, ...localOnly]), stored };
}

export function stripPending(record: PendingRecord): ChatMessage {
  const { topicId: _t, threadId: _th, scope: _s, ...message } = record;
  return message;
}

/** The opening list: the cached list (if fresh) merged by id with this scope's pending records, in time order. */
export function openingList(cached: ChatMessage[] | undefined, pending: PendingRecord[]): ChatMessage[] {
  const byId = new Map<string, ChatMessage>();
  for (const m of cached ?? []) byId.set(m.id, m);
  for (const r of pending) byId.set(r.id, stripPending(r));
  return [...byId.values()].sort((a, b) => (a.createdAt < b.createdAt ? -1 : a.createdAt > b.createdAt ? 1 : 0));
}
