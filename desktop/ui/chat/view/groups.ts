// The thread's rows: handoff notices, parallel rounds of several members, and single messages.
import { isRecord, type ChatMessage } from '../engine/types';

export type MessageGroup =
  | { type: 'notice'; message: ChatMessage }
  | { type: 'round'; round: string; messages: ChatMessage[] }
  | { type: 'single'; message: ChatMessage };

function parsed(value: unknown): unknown {
  if (typeof value !== 'string') return value;
  try {
    return JSON.parse(value);
  } catch {
    return null;
  }
}

const isHandoffResult = (value: unknown) => {
  const result = parsed(value);
  return (
    isRecord(result) &&
    result.type === 'boss_handoff' &&
    typeof result.capability === 'string' &&
    result.capability.trim() !== '' &&
    typeof result.task_summary === 'string' &&
    result.task_summary.trim() !== ''
  );
};

/** An empty finished reply that only handed the task on; the notice after it says everything. */
function isBareHandoff(message: ChatMessage, next: ChatMessage | undefined): boolean {
  return (
    next?.kind === 'handoff_notice' &&
    message.role === 'assistant' &&
    !message.pending &&
    !message.interrupt &&
    message.content.trim() === '' &&
    (message.tools ?? []).some((step) => isHandoffResult(step.result))
  );
}

// one pass over the whole history on every change of the list: plain loop, no copies
export function groupMessages(messages: ChatMessage[]): MessageGroup[] {
  const groups: MessageGroup[] = [];
  let rounds = false;
  for (let index = 0; index < messages.length; index += 1) {
    const message = messages[index];
    const next = messages[index + 1];
    if (isBareHandoff(message, next)) continue;
    if (message.kind === 'handoff_notice') {
      groups.push({ type: 'notice', message });
      continue;
    }
    const last = groups[groups.length - 1];
    if (message.round && last?.type === 'round' && last.round === message.round) last.messages.push(message);
    else if (message.round && next?.round === message.round) {
      groups.push({ type: 'round', round: message.round, messages: [message] });
      rounds = true;
    } else groups.push({ type: 'single', message });
  }
  if (!rounds) return groups;
  return groups.map((group) => (group.type === 'round' && group.messages.length === 1 ? { type: 'single', message: group.messages[0] } : group));
}

export type RoundState = 'running' | 'waiting' | 'done';

export function roundState(messages: ChatMessage[]): RoundState {
  if (messages.some((message) => message.pending)) return 'running';
  if (messages.some((message) => message.interrupt && message.interruptState !== 'expired')) return 'waiting';
  return 'done';
}

export const ROUND_STATE_TEXT: Record<RoundState, string> = { running: '生成中', waiting: '等你确认', done: '已完成' };

/** The tab first shown: the first member waiting for an answer, else the first. */
export function firstTab(messages: ChatMessage[]): number {
  const waiting = messages.findIndex((message) => message.interrupt && message.interruptState === 'active');
  return waiting < 0 ? 0 : waiting;
}

/** Left and Right cycle through the tabs. */
export function cycleTab(index: number, count: number, key: string): number {
  if (key === 'ArrowRight') return (index + 1) % count;
  if (key === 'ArrowLeft') return (index - 1 + count) % count;
  return index;
}
