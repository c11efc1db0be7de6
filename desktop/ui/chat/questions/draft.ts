// The form's unfinished state, kept per question so reopening the form restores it.
import { readStored, removeStored, writeStored } from '../../shell/session';
import type { NormalizedQuestion } from '../../shell/questions';
import { INTERRUPT_DRAFT_PREFIX as DRAFT_PREFIX } from '../engine/chatStorage';
import { emptyAnswer, type AnswerState } from './answers';

export interface FormDraft {
  state: AnswerState[];
  currentIndex: number;
}

export function draftSignature(questions: NormalizedQuestion[]): string {
  return JSON.stringify(
    questions.map((question) => ({
      question: question.question,
      header: question.header,
      options: (question.options ?? []).map((option) => ({ label: option.label, value: option.value })),
    })),
  );
}

function readState(value: unknown, count: number): AnswerState[] {
  const list = Array.isArray(value) ? value : [];
  return Array.from({ length: count }, (_, index) => {
    const entry = list[index] as Partial<AnswerState> | undefined;
    const base = emptyAnswer();
    if (!entry || typeof entry !== 'object') return base;
    return {
      selected: Array.isArray(entry.selected) ? entry.selected.filter((at): at is number => Number.isInteger(at)) : base.selected,
      otherOn: entry.otherOn === true,
      otherText: typeof entry.otherText === 'string' ? entry.otherText : '',
      text: typeof entry.text === 'string' ? entry.text : '',
      skipped: entry.skipped === true,
    };
  });
}

/** The saved draft for these questions; a fresh one when none is saved or the questions changed. */
export function readDraft(key: string, questions: NormalizedQuestion[]): FormDraft {
  const fresh = { state: questions.map(emptyAnswer), currentIndex: 0 };
  const stored = readStored(DRAFT_PREFIX + key);
  if (!stored) return fresh;
  try {
    const saved = JSON.parse(stored) as { signature?: unknown; state?: unknown; currentIndex?: unknown };
    if (saved.signature !== draftSignature(questions)) return fresh;
    const index = typeof saved.currentIndex === 'number' ? Math.trunc(saved.currentIndex) : 0;
    return { state: readState(saved.state, questions.length), currentIndex: Math.min(Math.max(0, index), questions.length - 1) };
  } catch {
    return fresh;
  }
}

export function writeDraft(key: string, questions: NormalizedQuestion[], draft: FormDraft): void {
  writeStored(DRAFT_PREFIX + key, JSON.stringify({ signature: draftSignature(questions), ...draft }));
}

export function removeDraft(key: string): void {
  removeStored(DRAFT_PREFIX + key);
}
