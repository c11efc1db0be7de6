// One conversation's send queue: loaded from the device, drained one item at a time once the reply
// ends, items sent now or steered into the running reply. The items live in the page store.
import { useEffect, useRef, useSyncExternalStore } from 'react';
import { liveChannel } from '../../shell/live';
import type { AttachmentRef, ChatMessage, Conversation } from '../engine';
import { moveBefore, moveDown, moveToFront, moveUp, placeFront, steerEffect, type QueueItem, type QueuePayload } from './queueModel';
import { pageQueues } from './pageQueues';
import type { QueueTarget } from './sendQueue';
import { WITHDRAW_GRACE_MS } from './texts';

const EMPTY: QueueItem[] = [];

interface Facts {
  target: QueueTarget;
  conversation: Conversation | null;
  running: boolean;
  disabled: boolean;
  messages: readonly ChatMessage[];
  enabled: boolean;
}

const openQuestion = (messages: readonly ChatMessage[]) => messages.some((m) => m.interrupt && m.interruptState === 'active');
const sendOptions = (payload: QueuePayload) => ({
  images: payload.images,
  attachments: payload.attachments as AttachmentRef[] | undefined,
  fileContexts: payload.file_contexts,
  supplementOf: payload.supplementOf,
});

export function useSendQueue({ target, conversation, running, disabled, messages, enabled }: Facts) {
  const key = pageQueues.keyOf(target);
  const items = useSyncExternalStore(pageQueues.store.subscribe, () => (enabled ? (pageQueues.store.getState().queues[key] ?? EMPTY) : EMPTY));
  const sending = useRef(false);
  const withdrawals = useRef(new Map<string, AbortController>());
  const { topicId, sessionId } = target;

  useEffect(() => {
    if (!enabled) return;
    const at = { topicId, sessionId };
    void pageQueues.load(at);
    let first = true;
    const offStatus = liveChannel.onStatus((connected) => {
      if (first) return void (first = false);
      if (connected) void pageQueues.load(at);
    });
    const offEvent = liveChannel.onEvent((frame) => {
      const payload = frame.payload as { id?: unknown } | undefined;
      if (frame.type === 'topic_queue.updated' && topicId && String(payload?.id ?? '') === topicId) void pageQueues.load(at);
    });
    return () => {
      offStatus();
      offEvent();
    };
  }, [enabled, topicId, sessionId]);

  const deliver = async (item: QueueItem) => {
    sending.current = true;
    try {
      const sent = !!conversation && (await conversation.send(item.text, sendOptions(item.payload)));
      if (!sent) pageQueues.putBack(target, item);
    } finally {
      sending.current = false;
    }
  };

  // a claim or send in flight is marked outside React state, so doubled effects never send twice
  useEffect(() => {
    if (!enabled || !conversation || running || disabled || sending.current || pageQueues.isClaiming(target) || openQuestion(messages)) return;
    void pageQueues.claimNext(target).then((item) => item && deliver(item));
  });

  const steerNow = async (item: QueueItem) => {
    if (!conversation) return;
    const controller = new AbortController();
    withdrawals.current.set(item.id, controller);
    pageQueues.setSteer(target, item.id, 'inserting');
    const outcome = await conversation.steer(item.text, { attachments: item.payload.attachments as AttachmentRef[] | undefined, fileContexts: item.payload.file_contexts, supplementOf: item.payload.supplementOf, signal: controller.signal });
    withdrawals.current.delete(item.id);
    const now = pageQueues.items(target).find((i) => i.id === item.id);
    if (!now) return;
    const effect = steerEffect(outcome);
    if (effect === 'remove') return void pageQueues.remove(target, item.id);
    if (effect === 'hold') return pageQueues.setSteer(target, item.id, 'held');
    if (effect === 'keep') return pageQueues.setSteer(target, item.id, undefined);
    pageQueues.reorder(target, placeFront(pageQueues.items(target), { ...now, steer: undefined }), item.id);
    if (effect === 'stop_and_resend') void conversation.stop();
  };

  const sendNow = async (item: QueueItem) => {
    if (!running) {
      const claimed = await pageQueues.claim(target, item);
      if (claimed) await deliver(claimed);
      return;
    }
    if (item.payload.images?.length) {
      pageQueues.reorder(target, placeFront(pageQueues.items(target), { ...item, steer: undefined }), item.id);
      return void conversation?.stop();
    }
    await steerNow(item);
  };

  const withdraw = (item: QueueItem) => {
    pageQueues.setSteer(target, item.id, 'withdrawing');
    withdrawals.current.get(item.id)?.abort();
    setTimeout(() => {
      if (pageQueues.items(target).find((i) => i.id === item.id)?.steer === 'withdrawing') pageQueues.setSteer(target, item.id, 'applying');
    }, WITHDRAW_GRACE_MS);
  };

  // adding to a sent message: at once when idle, else queued and steered into the running reply
  const supplement = async (message: ChatMessage, text: string) => {
    const trimmed = text.trim();
    if (!trimmed || !conversation) return;
    if (!running) return void (await conversation.send(trimmed, { supplementOf: message.id }));
    await sendNow(pageQueues.add(target, trimmed, { supplementOf: message.id }));
  };

  const reorder = (move: (list: readonly QueueItem[], id: string) => QueueItem[], id: string) => pageQueues.reorder(target, move(pageQueues.items(target), id), id);

  return {
    items,
    add: (text: string, payload: QueuePayload) => pageQueues.add(target, text, payload),
    holdAll: () => pageQueues.holdEverything(target),
    moveUp: (id: string) => reorder(moveUp, id),
    moveDown: (id: string) => reorder(moveDown, id),
    moveToFront: (id: string) => reorder(moveToFront, id),
    dropOnto: (id: string, targetId: string) => reorder((list) => moveBefore(list, id, targetId), id),
    startEdit: (id: string) => pageQueues.setEditing(target, id, true),
    cancelEdit: (id: string) => pageQueues.setEditing(target, id, false),
    saveEdit: (id: string, text: string) => pageQueues.setText(target, id, text),
    remove: (id: string) => void pageQueues.remove(target, id),
    sendNow: (item: QueueItem) => void sendNow(item),
    withdraw,
    supplement: (message: ChatMessage, text: string) => void supplement(message, text),
  };
}

export type SendQueueControls = ReturnType<typeof useSendQueue>;
