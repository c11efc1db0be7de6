// The send queue's items and the pure rules over them: ids, merge with the device's copy, order
// keys, what drains next and what a returned steer does to an item.
import { returnAction } from '../engine';

export type SteerState = 'inserting' | 'withdrawing' | 'applying' | 'held';

export interface QueuePayload {
  images?: string[];
  attachments?: unknown[];
  file_contexts?: unknown[];
  supplementOf?: string;
}

export interface QueueItem {
  id: string;
  text: string;
  payload: QueuePayload;
  sortKey: number;
  /** Holds a pasted image: never stored on the device nor in local storage. */
  localOnly: boolean;
  editing?: boolean;
  steer?: SteerState;
  /** A PUT of the item's latest state succeeded; until then a reload must not drop it. */
  saved?: boolean;
}

export interface DeviceQueueRecord {
  id: string;
  text: string;
  payload: QueuePayload;
  sort_key: number;
  held: boolean;
}

export function newItemId(now: number, random: () => number = Math.random): string {
  let tail = '';
  while (tail.length < 6) tail += Math.floor(random() * 36).toString(36);
  return `q-${now}-${tail}`;
}

export const hasPastedImage = (payload: QueuePayload) => (payload.images ?? []).some((src) => typeof src === 'string' && src.startsWith('data:'));

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null && !Array.isArray(value);

/** Device records that can be used; anything malformed is skipped. */
export function readDeviceQueue(raw: unknown): DeviceQueueRecord[] {
  const list = Array.isArray(raw) ? raw : isObject(raw) && Array.isArray(raw.items) ? raw.items : [];
  return list.flatMap((r) => {
    if (!isObject(r) || typeof r.id !== 'string' || typeof r.text !== 'string') return [];
    const sortKey = Number(r.sort_key);
    if (!Number.isFinite(sortKey)) return [];
    return [{ id: r.id, text: r.text, payload: isObject(r.payload) ? (r.payload as QueuePayload) : {}, sort_key: sortKey, held: r.held === true }];
  });
}

export const toDevice = (item: QueueItem) => ({ text: item.text, payload: item.payload, held: item.steer === 'held', sort_key: item.sortKey });

const bySortKey = (a: QueueItem, b: QueueItem) => a.sortKey - b.sortKey;

/** The device's items with the local editing and steer states, plus local items the device cannot or does not yet hold. */
export function mergeQueue(local: readonly QueueItem[], device: readonly DeviceQueueRecord[]): QueueItem[] {
  const mine = new Map(local.map((item) => [item.id, item]));
  const fromDevice = device.map((record): QueueItem => {
    const own = mine.get(record.id);
    const steer = record.held ? 'held' : own?.steer !== 'held' ? own?.steer : undefined;
    return { id: record.id, text: record.text, payload: record.payload, sortKey: record.sort_key, localOnly: false, editing: own?.editing, steer, saved: true };
  });
  const onDevice = new Set(device.map((r) => r.id));
  const kept = local.filter((item) => !onDevice.has(item.id) && (item.localOnly || !item.saved));
  return [...fromDevice, ...kept].sort(bySortKey);
}

export const appendKey = (items: readonly QueueItem[], now: number) => (items.length ? Math.max(...items.map((i) => i.sortKey)) + 1 : now + 1);

/** The key that places an item between two neighbours (either may be missing). */
function keyBetween(before: QueueItem | undefined, after: QueueItem | undefined, fallback: number): number {
  if (before && after) return (before.sortKey + after.sortKey) / 2;
  if (after) return after.sortKey - 1;
  if (before) return before.sortKey + 1;
  return fallback;
}

/** Moves an item to `index` of the list without it; answers the new list, or the same one when nothing moved. */
export function moveTo(items: readonly QueueItem[], id: string, index: number): QueueItem[] {
  const from = items.findIndex((i) => i.id === id);
  if (from < 0) return [...items];
  const rest = items.filter((i) => i.id !== id);
  const at = Math.max(0, Math.min(index, rest.length));
  if (at === from) return [...items];
  const moved = { ...items[from], sortKey: keyBetween(rest[at - 1], rest[at], items[from].sortKey) };
  return [...rest.slice(0, at), moved, ...rest.slice(at)];
}

export const moveUp = (items: readonly QueueItem[], id: string) => moveTo(items, id, items.findIndex((i) => i.id === id) - 1);
export const moveDown = (items: readonly QueueItem[], id: string) => moveTo(items, id, items.findIndex((i) => i.id === id) + 1);
export const moveToFront = (items: readonly QueueItem[], id: string) => moveTo(items, id, 0);

/** Dropped onto another item: placed before it. */
export function moveBefore(items: readonly QueueItem[], id: string, targetId: string): QueueItem[] {
  const rest = items.filter((i) => i.id !== id);
  const at = rest.findIndex((i) => i.id === targetId);
  return at < 0 ? [...items] : moveTo(items, id, at);
}

/** Puts an item (back) at the front with a key below the first. */
export function placeFront(items: readonly QueueItem[], item: QueueItem): QueueItem[] {
  const rest = items.filter((i) => i.id !== item.id);
  const first = rest[0];
  return [{ ...item, sortKey: first ? first.sortKey - 1 : item.sortKey }, ...rest];
}

export const isSteering = (item: QueueItem) => item.steer === 'inserting' || item.steer === 'withdrawing' || item.steer === 'applying';

/** The next item to drain: neither being edited nor in any steer state (held included). */
export const nextToDrain = (items: readonly QueueItem[]) => items.find((i) => !i.editing && !i.steer);

/** The stop button holds every item that is not steering. */
export const holdAll = (items: readonly QueueItem[]) => items.map((i) => (isSteering(i) ? i : { ...i, steer: 'held' as const }));

export type SteerEffect = 'remove' | 'hold' | 'stop_and_resend' | 'resend' | 'keep';

/** What a steer outcome does to the item that was steered. */
export function steerEffect(outcome: { kind: 'applied' } | { kind: 'returned'; reason: string }): SteerEffect {
  return outcome.kind === 'applied' ? 'remove' : returnAction(outcome.reason);
}
