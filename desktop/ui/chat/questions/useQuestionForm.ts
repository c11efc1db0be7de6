// The form's answer state and position, kept in its draft on every change.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { NormalizedQuestion } from '../../shell/questions';
import { emptyAnswer, submission, type AnswerState, type AnswerTexts } from './answers';
import { readDraft, removeDraft, writeDraft, type FormDraft } from './draft';

export interface QuestionFormModel {
  states: AnswerState[];
  index: number;
  setIndex(index: number): void;
  update(index: number, change: (state: AnswerState) => AnswerState): void;
  /** Moves to the next question, or submits after the last. */
  advance(): void;
  submit(): void;
}

export function useQuestionForm(questions: NormalizedQuestion[], draftKey: string, onSubmit: (texts: AnswerTexts) => void): QuestionFormModel {
  const [draft, setDraft] = useState<FormDraft>(() => readDraft(draftKey, questions));
  const pendingWrite = useRef<number | null>(null);
  const latest = useRef(draft);
  const submitted = useRef(false);

  // One write per frame; cancelled at submit so a late write cannot bring the removed draft back.
  useEffect(() => {
    if (submitted.current) return;
    if (pendingWrite.current !== null) cancelAnimationFrame(pendingWrite.current);
    pendingWrite.current = requestAnimationFrame(() => {
      pendingWrite.current = null;
      writeDraft(draftKey, questions, latest.current);
    });
  }, [draft, draftKey, questions]);

  useEffect(
    () => () => {
      if (pendingWrite.current !== null) cancelAnimationFrame(pendingWrite.current);
      if (!submitted.current) writeDraft(draftKey, questions, latest.current);
    },
    [draftKey, questions],
  );

  const submitWith = useCallback(
    (states: AnswerState[]) => {
      submitted.current = true;
      if (pendingWrite.current !== null) cancelAnimationFrame(pendingWrite.current);
      pendingWrite.current = null;
      removeDraft(draftKey);
      onSubmit(submission(questions, states));
    },
    [draftKey, onSubmit, questions],
  );

  // Changes apply to the latest draft at once, so a choice followed by a move in one event sees the choice.
  const apply = (next: FormDraft) => {
    latest.current = next;
    setDraft(next);
  };
  const setIndex = (index: number) =>
    apply({ ...latest.current, currentIndex: Math.min(Math.max(0, index), questions.length - 1) });
  const update = (index: number, change: (state: AnswerState) => AnswerState) =>
    apply({ ...latest.current, state: latest.current.state.map((state, at) => (at === index ? change(state ?? emptyAnswer()) : state)) });
  const advance = () => {
    const current = latest.current;
    if (current.currentIndex >= questions.length - 1) submitWith(current.state);
    else setIndex(current.currentIndex + 1);
  };
  return { states: draft.state, index: draft.currentIndex, setIndex, update, advance, submit: () => submitWith(latest.current.state) };
}
