// The agent's questions as a form: a docked step-by-step card or an inline card under the reply.
import { useEffect, useMemo, useState } from 'react';
import { BIND_ACCOUNT_GUIDE_VALUE, INVALID_INTERRUPT_TEXT, PREREQUISITE_RETRY_VALUE, readInterrupt, type NormalizedQuestion } from '../../shell/questions';
import type { InterruptState } from '../engine/types';
import { answerOf, chooseOption, isComplete, toggleOther, type AnswerState, type AnswerTexts } from './answers';
import { readDraft } from './draft';
import { canSkip, fixQuestions, placeholderFor } from './fixedQuestions';
import { optionKey } from './keys';
import { LinkButton } from './LinkButton';
import { openBindingApp } from './questionLinks';
import { FORM_TEXT } from './texts';
import { useQuestionForm, type QuestionFormModel } from './useQuestionForm';

export type FormVariant = 'docked' | 'inline';

export interface QuestionFormProps {
  /** The interrupt record (or an object with `questions`) as it came. */
  interrupt: unknown;
  state: InterruptState;
  draftKey: string;
  variant: FormVariant;
  accountQuestion?: boolean;
  onSubmit(texts: AnswerTexts): void;
  /** Closing the docked card, or leaving to upload materials. */
  onClose?(): void;
}

const isRecommended = (question: NormalizedQuestion, label: string, value?: string) =>
  question.recommended_option !== undefined && [label, value].includes(question.recommended_option);

const BOX = 'my-2 rounded-md border border-zinc-200 bg-white p-3 text-sm dark:border-zinc-700 dark:bg-zinc-900 dark:text-zinc-100';
const BADGE = 'ml-1 rounded bg-amber-100 px-1 text-xs text-amber-800 dark:bg-amber-900 dark:text-amber-200';

function StagedBox({ questions, draftKey }: { questions: NormalizedQuestion[]; draftKey: string }) {
  const draft = readDraft(draftKey, questions);
  const filled = questions.map((question, index) => answerOf(question, draft.state[index]).display).filter(Boolean);
  return (
    <div className="my-2 rounded-md bg-zinc-100 p-3 text-sm text-zinc-700 dark:bg-zinc-800 dark:text-zinc-200" data-question-form="staged">
      {questions.map((question, index) => (
        <div key={index}>{question.question}</div>
      ))}
      <div>
        {FORM_TEXT.filled}
        {filled.join('、')}
      </div>
      <div>{FORM_TEXT.waitingOthers}</div>
    </div>
  );
}

interface StepProps {
  question: NormalizedQuestion;
  state: AnswerState;
  model: QuestionFormModel;
  last: boolean;
  skip: { label: string; run(): void } | null;
}

function FreeText({ question, state, model, onEnter }: Pick<StepProps, 'question' | 'state' | 'model'> & { onEnter(): void }) {
  const withOptions = (question.options?.length ?? 0) > 0;
  const value = withOptions ? state.otherText : state.text;
  return (
    <input
      className="mt-1 w-full rounded border border-zinc-300 bg-transparent px-2 py-1 dark:border-zinc-600"
      placeholder={placeholderFor(question)}
      value={value}
      onChange={(event) => {
        const text = event.target.value;
        model.update(model.index, (current) =>
          withOptions ? { ...toggleOther(question, current, true), otherText: text } : { ...current, text, skipped: false },
        );
      }}
      onKeyDown={(event) => {
        if (event.key === 'Enter' && !event.nativeEvent.isComposing) onEnter();
      }}
    />
  );
}

/** Takes an option, unless it is the account-binding guide and the binding app opened instead. */
function takeOption(question: NormalizedQuestion, index: number, take: () => void): void {
  const value = question.options?.[index]?.value;
  if (value !== BIND_ACCOUNT_GUIDE_VALUE) return take();
  void openBindingApp(question.question, value).then((opened) => {
    if (!opened) take();
  });
}

function InlineStep({ question, state, model, last, skip }: StepProps) {
  const complete = isComplete(question, state);
  const options = question.options ?? [];
  return (
    <div className={BOX} data-question-form="inline">
      {question.header && <span className="rounded bg-zinc-100 px-1.5 text-xs dark:bg-zinc-800">{question.header}</span>}
      <div className="my-1 whitespace-pre-wrap">{question.question}</div>
      {question.link && <LinkButton link={question.link} />}
      {options.map((option, index) => (
        <label key={index} className="flex items-start gap-2">
          <input
            type={question.multi_select ? 'checkbox' : 'radio'}
            checked={state.selected.includes(index)}
            onChange={() => takeOption(question, index, () => model.update(model.index, (current) => chooseOption(question, current, index)))}
          />
          <span>
            {option.label}
            {isRecommended(question, option.label, option.value) && <span className={BADGE}>{FORM_TEXT.recommended}</span>}
            {option.description && <span className="ml-1 text-xs text-zinc-500">{option.description}</span>}
            {isRecommended(question, option.label, option.value) && question.recommended_reason && (
              <span className="block text-xs text-zinc-500">{FORM_TEXT.reason(question.recommended_reason)}</span>
            )}
          </span>
        </label>
      ))}
      {options.length > 0 && question.allow_other && (
        <label className="flex items-center gap-2">
          <input
            type={question.multi_select ? 'checkbox' : 'radio'}
            checked={state.otherOn}
            onChange={() => model.update(model.index, (current) => toggleOther(question, current, !(question.multi_select && current.otherOn)))}
          />
          {FORM_TEXT.other}
        </label>
      )}
      {(options.length === 0 || (question.allow_other && state.otherOn)) && (
        <FreeText question={question} state={state} model={model} onEnter={() => complete && model.advance()} />
      )}
      <div className="mt-2 flex justify-end gap-2">
        {skip && (
          <button type="button" onClick={skip.run}>
            {skip.label}
          </button>
        )}
        <button type="button" disabled={!complete} onClick={model.advance} className="rounded bg-zinc-800 px-2 py-0.5 text-white disabled:opacity-40 dark:bg-zinc-200 dark:text-zinc-900">
          {last ? FORM_TEXT.submit : FORM_TEXT.next}
        </button>
      </div>
    </div>
  );
}

const FOLD_LINES = 6;

function DockedStep({ question, state, model, last, skip, total, onClose }: StepProps & { total: number; onClose?(): void }) {
  const [unfolded, setUnfolded] = useState(false);
  const options = question.options ?? [];
  const complete = isComplete(question, state);
  const lines = question.question.split('\n');
  const pick = (index: number) =>
    takeOption(question, index, () => {
      model.update(model.index, (current) => chooseOption(question, current, index));
      if (!question.multi_select) model.advance();
    });
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') return onClose?.();
      const index = optionKey(event, options.length);
      if (index === null) return;
      event.preventDefault();
      pick(index);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  });
  const showConfirm = (question.multi_select || options.length === 0 || state.otherOn) && complete;
  return (
    <div className={BOX} data-question-form="docked">
      <div className="flex items-center gap-2 text-xs text-zinc-500">
        {total > 1 && (
          <>
            <button type="button" disabled={model.index === 0} onClick={() => model.setIndex(model.index - 1)}>
              {FORM_TEXT.previous}
            </button>
            <span>{FORM_TEXT.position(model.index + 1, total)}</span>
            <button type="button" disabled={model.index === total - 1} onClick={() => model.setIndex(model.index + 1)}>
              {FORM_TEXT.next}
            </button>
          </>
        )}
        {onClose && (
          <button type="button" className="ml-auto" onClick={onClose}>
            {FORM_TEXT.close}
          </button>
        )}
      </div>
      <div className="my-1 whitespace-pre-wrap">{unfolded || lines.length <= FOLD_LINES ? question.question : `${lines.slice(0, FOLD_LINES).join('\n')}…`}</div>
      {question.link && <LinkButton link={question.link} />}
      {lines.length > FOLD_LINES && (
        <button type="button" className="text-xs underline" onClick={() => setUnfolded(!unfolded)}>
          {unfolded ? FORM_TEXT.collapse : FORM_TEXT.expandAll(lines.length)}
        </button>
      )}
      <ol className="mt-1 space-y-1">
        {options.map((option, index) => (
          <li key={index}>
            <button
              type="button"
              aria-pressed={state.selected.includes(index)}
              className="w-full rounded border border-zinc-200 px-2 py-1 text-left aria-pressed:border-sky-500 dark:border-zinc-700"
              onClick={() => pick(index)}
            >
              <span className="mr-2 text-zinc-500">{index + 1}</span>
              {option.label}
              {isRecommended(question, option.label, option.value) && <span className={BADGE}>{FORM_TEXT.recommended}</span>}
              {option.description && <span className="block text-xs text-zinc-500">{option.description}</span>}
            </button>
          </li>
        ))}
      </ol>
      {(options.length === 0 || question.allow_other) && (
        <FreeText question={question} state={state} model={model} onEnter={() => complete && model.advance()} />
      )}
      <div className="mt-2 flex items-center justify-end gap-2">
        <span className="mr-auto text-xs text-zinc-400">{FORM_TEXT.note}</span>
        {skip && (
          <button type="button" onClick={skip.run}>
            {skip.label}
          </button>
        )}
        {showConfirm && (
          <button type="button" onClick={model.advance} className="rounded bg-zinc-800 px-2 py-0.5 text-white dark:bg-zinc-200 dark:text-zinc-900">
            {last ? FORM_TEXT.submit : FORM_TEXT.nextStep}
          </button>
        )}
      </div>
    </div>
  );
}

function ActiveForm({ questions, draftKey, variant, onSubmit, onClose }: Omit<QuestionFormProps, 'interrupt' | 'state'> & { questions: NormalizedQuestion[] }) {
  const model = useQuestionForm(questions, draftKey, onSubmit);
  const question = questions[model.index];
  const state = model.states[model.index];
  const last = model.index === questions.length - 1;
  const retry = questions.some((entry) => (entry.options ?? []).some((option) => option.value === PREREQUISITE_RETRY_VALUE));
  const skip = !canSkip(question)
    ? null
    : retry
      ? { label: FORM_TEXT.uploadMaterials, run: () => onClose?.() }
      : {
          label: FORM_TEXT.skip,
          run: () => {
            model.update(model.index, (current) => ({ ...current, skipped: true }));
            model.advance();
          },
        };
  const props = { question, state, model, last, skip };
  return variant === 'docked' ? <DockedStep {...props} total={questions.length} onClose={onClose} /> : <InlineStep {...props} />;
}

export function QuestionForm(props: QuestionFormProps) {
  const read = useMemo(() => readInterrupt(props.interrupt), [props.interrupt]);
  const questions = useMemo(() => fixQuestions(read.questions, Boolean(props.accountQuestion)), [read, props.accountQuestion]);
  if (read.error) return <div className={BOX}>{INVALID_INTERRUPT_TEXT}</div>;
  if (props.state === 'expired') return <div className="my-2 text-sm text-zinc-500">{FORM_TEXT.expired}</div>;
  if (props.state === 'staged') return <StagedBox questions={questions} draftKey={props.draftKey} />;
  return <ActiveForm {...props} questions={questions} />;
}
