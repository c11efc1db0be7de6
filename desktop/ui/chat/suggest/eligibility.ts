// Whether a finished reply gets a suggested next message, and the quick actions it may offer.
import type { ChatMessage, ToolStep } from '../engine';
import { readMark, writeMark } from '../marks/topicMarks';

export const ENDED_REPLIES_KEY = 'chat.endedReplies';
export const MAX_ACTIONS = 3;

const succeeded = (step: ToolStep, name: string) => step.name === name && step.status === 'success';

function resultStatus(result: unknown): unknown {
  let value = result;
  if (typeof value === 'string') {
    try {
      value = JSON.parse(value);
    } catch {
      return value;
    }
  }
  return typeof value === 'object' && value !== null ? (value as { status?: unknown }).status : value;
}

/** The latest message is a finished plain assistant reply that deserves a suggestion. */
export function suggestionEligible(messages: readonly ChatMessage[], running: boolean): ChatMessage | undefined {
  const last = messages[messages.length - 1];
  if (running || !last || last.role !== 'assistant' || last.pending || last.kind) return undefined;
  if (last.persistStatus === 'saving' || last.persistStatus === 'failed' || last.interrupt || !last.content.trim()) return undefined;
  const steps = last.tools ?? [];
  if (steps.some((s) => succeeded(s, 'douyin_cycle_scaffold'))) return undefined;
  if (steps.some((s) => succeeded(s, 'meeting_delegate') && resultStatus(s.result) !== 'handled')) return undefined;
  return last;
}

export interface QuickAction {
  label: string;
  message: string;
}

export interface Suggestion {
  suggestion: string;
  actions: QuickAction[];
}

export function readSuggestion(raw: unknown): Suggestion {
  const record = typeof raw === 'object' && raw !== null ? (raw as Record<string, unknown>) : {};
  const actions = Array.isArray(record.actions) ? record.actions : [];
  return {
    suggestion: typeof record.suggestion === 'string' ? record.suggestion.trim() : '',
    actions: actions
      .filter((a): a is QuickAction => typeof a?.label === 'string' && typeof a?.message === 'string' && a.label.trim() !== '' && a.message.trim() !== '')
      .slice(0, MAX_ACTIONS)
      .map(({ label, message }) => ({ label, message })),
  };
}

export const isEndedReply = (topicId: string, replyId: string) => readMark(ENDED_REPLIES_KEY, topicId) === replyId;
export const endReply = (topicId: string, replyId: string) => writeMark(ENDED_REPLIES_KEY, topicId, replyId);
