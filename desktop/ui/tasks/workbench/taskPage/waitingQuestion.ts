import { isRecord, normalizeQuestion, type NormalizedQuestion, type QuestionOption } from '../../../shell/questions';

// The question a waiting task shows: from the live store, else from the task's run context.

function parsed(text: string): unknown {
  const trimmed = text.trim();
  if (!trimmed.startsWith('{')) return text;
  try {
    return JSON.parse(trimmed);
  } catch {
    return text;
  }
}

/** An ask-user object gives its first question; a plain text becomes the question text. */
export function waitingQuestion(fromStore: unknown, fromContext: string | undefined): NormalizedQuestion | null {
  const source = fromStore ?? fromContext;
  const value = typeof source === 'string' ? parsed(source) : source;
  if (typeof value === 'string') return value.trim() ? { question: value.trim() } : null;
  if (!isRecord(value)) return null;
  const questions = Array.isArray(value.questions) ? value.questions : [value];
  const first = questions.find(isRecord);
  if (!first) return null;
  const question = normalizeQuestion(first);
  return question.question || question.options?.length ? question : null;
}

/** What an option sends: its value, else its label. */
export const optionAnswer = (option: QuestionOption) => option.value || option.label;

/** A free reply is sent trimmed, and never blank. */
export function freeAnswer(text: string): string | null {
  const trimmed = text.trim();
  return trimmed ? trimmed : null;
}

export const acceptsFreeReply = (question: NormalizedQuestion | null) => !question?.options?.length || question.allow_other !== false;
