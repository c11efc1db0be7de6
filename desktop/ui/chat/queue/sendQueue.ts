// The page's send queues, one per topic (else per session), kept in a page-level store so that
// leaving the chat tab loses nothing. The device keeps a copy of every item it can hold; this
// module syncs the two and claims items for sending. No React here; `useSendQueue` wraps it.
import { createStore } from 'zustand/vanilla';
import {
  appendKey,
  hasPastedImage,
  holdAll,
  mergeQueue,
  newItemId,
  nextToDrain,
  placeFront,
  readDeviceQueue,
  toDevice,
  type QueueItem,
  type QueuePayload,
  type SteerState,
} from './queueModel';

export interface QueuePorts {
  list(topicId: string): Promise<unknown>;
  save(topicId: string, itemId: string, record: ReturnType<typeof toDevice>): Promise<unknown>;
  remove(topicId: string, itemId: string): Promise<unknown>;
  log(text: string): void;
  now(): number;
  random(): number;
}

export interface QueueTarget {
  topicId?: string;
  sessionId: string;
}

export const SAVE_FAILED_LOG = '[sendQueue] save failed';
export const DELETE_FAILED_LOG = '[sendQueue] delete failed';
export const CLAIM_FAILED_LOG = '[sendQueue] claim failed';

const keyOf = (target: QueueTarget) => target.topicId || target.sessionId;
const isNotFound = (error: unknown) => (error as { status?: unknown } | null)?.status === 404;
const wasDeleted = (answer: unknown) => (answer as { deleted?: unknown } | null)?.deleted === true;

export function createSendQueues(ports: QueuePorts) {
  const store = createStore<{ queues: Record<string, QueueItem[]> }>()(() => ({ queues: {} }));
  let deviceOff = false;
  const claiming = new Set<string>();

  const items = (target: QueueTarget) => store.getState().queues[keyOf(target)] ?? [];
  const setItems = (target: QueueTarget, next: QueueItem[]) => store.setState((s) => ({ queues: { ...s.queues, [keyOf(target)]: next } }));
  const patch = (target: QueueTarget, id: string, change: Partial<QueueItem>) => setItems(target, items(target).map((i) => (i.id === id ? { ...i, ...change } : i)));
  const find = (target: QueueTarget, id: string) => items(target).find((i) => i.id === id);
  const onDevice = (target: QueueTarget, item: QueueItem) => !!target.topicId && !deviceOff && !item.localOnly;

  const revisions = new Map<string, number>();

  /** Writes an item's state; it counts as saved only once its latest state was written. Failures are retried after the next load. */
  async function save(target: QueueTarget, id: string): Promise<void> {
    const item = find(target, id);
    if (!item || !onDevice(target, item)) return;
    const revision = (revisions.get(id) ?? 0) + 1;
    revisions.set(id, revision);
    patch(target, id, { saved: false });
    try {
      await ports.save(target.topicId!, id, toDevice(item));
      if (revisions.get(id) === revision) patch(target, id, { saved: true });
    } catch {
      ports.log(SAVE_FAILED_LOG);
    }
  }

  async function load(target: QueueTarget): Promise<void> {
    if (!target.topicId || deviceOff) return;
    let raw: unknown;
    try {
      raw = await ports.list(target.topicId);
    } catch (error) {
      if (isNotFound(error)) deviceOff = true;
      return;
    }
    setItems(target, mergeQueue(items(target), readDeviceQueue(raw)));
    await Promise.all(items(target).filter((i) => !i.saved && onDevice(target, i)).map((i) => save(target, i.id)));
  }

  function add(target: QueueTarget, text: string, payload: QueuePayload = {}): QueueItem {
    const now = ports.now();
    const item: QueueItem = { id: newItemId(now, ports.random), text, payload, sortKey: appendKey(items(target), now), localOnly: hasPastedImage(payload), saved: false };
    setItems(target, [...items(target), item]);
    void save(target, item.id);
    return item;
  }

  function reorder(target: QueueTarget, next: QueueItem[], id: string) {
    setItems(target, next);
    void save(target, id);
  }

  function setText(target: QueueTarget, id: string, text: string) {
    const trimmed = text.trim();
    patch(target, id, trimmed ? { text: trimmed, editing: false } : { editing: false });
    if (trimmed) void save(target, id);
  }

  async function remove(target: QueueTarget, id: string) {
    const item = find(target, id);
    setItems(target, items(target).filter((i) => i.id !== id));
    if (!item || !onDevice(target, item)) return;
    await ports.remove(target.topicId!, id).catch(() => ports.log(DELETE_FAILED_LOG));
  }

  function setSteer(target: QueueTarget, id: string, steer: SteerState | undefined) {
    const before = find(target, id)?.steer;
    patch(target, id, { steer });
    if ((before === 'held') !== (steer === 'held')) void save(target, id);
  }

  /** Takes an item off the queue for sending; the device's delete decides when two windows race. */
  async function claim(target: QueueTarget, item: QueueItem): Promise<QueueItem | undefined> {
    if (!onDevice(target, item)) {
      setItems(target, items(target).filter((i) => i.id !== item.id));
      return item;
    }
    try {
      const answer = await ports.remove(target.topicId!, item.id);
      setItems(target, items(target).filter((i) => i.id !== item.id));
      return wasDeleted(answer) ? item : undefined;
    } catch {
      ports.log(CLAIM_FAILED_LOG);
      setSteer(target, item.id, 'held');
      return undefined;
    }
  }

  /** The next drainable item, claimed; one claim per queue at a time. */
  async function claimNext(target: QueueTarget): Promise<QueueItem | undefined> {
    const key = keyOf(target);
    if (claiming.has(key)) return undefined;
    const next = nextToDrain(items(target));
    if (!next) return undefined;
    claiming.add(key);
    try {
      return await claim(target, next);
    } finally {
      claiming.delete(key);
    }
  }

  /** A claimed item whose send did not go out: back to the front, and stored again. */
  function putBack(target: QueueTarget, item: QueueItem) {
    setItems(target, placeFront(items(target), { ...item, steer: undefined, editing: false, saved: false }));
    void save(target, item.id);
  }

  function holdEverything(target: QueueTarget) {
    const before = items(target);
    setItems(target, holdAll(before));
    for (const item of before) if (!item.steer) void save(target, item.id);
  }

  return {
    store,
    keyOf,
    items,
    load,
    add,
    reorder,
    setText,
    setEditing: (target: QueueTarget, id: string, editing: boolean) => patch(target, id, { editing }),
    remove,
    setSteer,
    claim,
    claimNext,
    putBack,
    holdEverything,
    isClaiming: (target: QueueTarget) => claiming.has(keyOf(target)),
    get deviceOff() {
      return deviceOff;
    },
  };
}

export type SendQueues = ReturnType<typeof createSendQueues>;
