import { useState } from 'react';
import { findGenerationErrorRule } from '../../shell/errors';
import { readInterrupt, type NormalizedQuestion } from '../../shell/questions';
import type { ToolStep } from '../engine/types';
import { isRecord } from '../engine/types';
import { useToolDetail } from './detailStore';
import { renderKind, stepLabel, statusLabel } from './renderKind';
import { ResultView } from './results/ResultView';
import { argsText, askUserAnswerText, resultObject, resultText } from './resultText';
import { FAILURE_ACTIONS, STEP_TEXT } from './texts';

export type SendText = (text: string) => void;

const CHIP = 'rounded px-1.5 text-xs';

function askQuestions(step: ToolStep): NormalizedQuestion[] {
  if (step.name !== 'ask_user') return [];
  const args = resultObject(step.args);
  return args ? readInterrupt(args).questions : [];
}

function progressOf(step: ToolStep): { stage: string; percent?: number } | null {
  if (step.status !== 'running' || !isRecord(step.progress) || typeof step.progress.stage !== 'string') return null;
  const percent = step.progress.percent;
  return {
    stage: step.progress.stage,
    percent: typeof percent === 'number' && Number.isFinite(percent) ? Math.min(100, Math.max(0, Math.round(percent))) : undefined,
  };
}

function AskUserRow({ step, questions }: { step: ToolStep; questions: NormalizedQuestion[] }) {
  const [open, setOpen] = useState(false);
  const openDetail = useToolDetail((state) => state.open);
  const answer = askUserAnswerText(step.result);
  const label = step.status === 'running' ? STEP_TEXT.askRunning : step.status === 'error' ? STEP_TEXT.askFailed : STEP_TEXT.asked;
  const closedText = answer ? STEP_TEXT.chosen(answer) : questions[0].question + (questions.length > 1 ? STEP_TEXT.andMore(questions.length) : '');
  return (
    <div className="rounded-md border border-zinc-200 p-2 text-sm dark:border-zinc-700" data-step="ask_user">
      <div className="flex items-center gap-2">
        <span className={step.status === 'running' ? 'text-amber-600 dark:text-amber-400' : ''}>{label}</span>
        {questions[0].header && <span className={`${CHIP} bg-zinc-100 dark:bg-zinc-800`}>{questions[0].header}</span>}
        {!open && <span className="truncate text-zinc-600 dark:text-zinc-300">{closedText}</span>}
        <button type="button" className="ml-auto text-xs underline" onClick={() => openDetail(step)}>
          {STEP_TEXT.rawArgsInPanel}
        </button>
        <button type="button" aria-expanded={open} onClick={() => setOpen(!open)}>
          {open ? '▾' : '▸'}
        </button>
      </div>
      {open && (
        <div className="mt-2 space-y-2">
          {questions.map((question, index) => (
            <div key={index}>
              <div>{question.question}</div>
              <ol className="list-decimal pl-6">
                {(question.options ?? []).map((option) => {
                  const recommended = question.recommended_option !== undefined && [option.label, option.value].includes(question.recommended_option);
                  return (
                    <li key={option.label}>
                      {option.label}
                      {recommended && <span className={`${CHIP} ml-1 bg-amber-100 text-amber-800 dark:bg-amber-900 dark:text-amber-200`}>{STEP_TEXT.recommended}</span>}
                      {option.description && <span className="ml-1 text-xs text-zinc-500">{option.description}</span>}
                      {recommended && question.recommended_reason && (
                        <div className="text-xs text-zinc-500">
                          {STEP_TEXT.reason}
                          {question.recommended_reason}
                        </div>
                      )}
                    </li>
                  );
                })}
              </ol>
            </div>
          ))}
          {answer && (
            <div>
              {STEP_TEXT.yourAnswer}
              {answer}
            </div>
          )}
        </div>
      )}
    </div>
  );
}

function VideoFailureCard({ message, action, send }: { message: string; action?: string; send?: SendText }) {
  const button = action ? FAILURE_ACTIONS[action] : undefined;
  return (
    <div className="rounded-md border border-red-200 bg-red-50 p-2 text-sm dark:border-red-800 dark:bg-red-950" data-step="video-failure">
      <div className="flex items-center gap-2">
        <span>{STEP_TEXT.videoFailure}</span>
        <span className={`${CHIP} bg-red-100 text-red-700 dark:bg-red-900 dark:text-red-200`}>{STEP_TEXT.failed}</span>
      </div>
      <div className="mt-1">{message}</div>
      {button && send && (
        <button type="button" className="mt-2 rounded border px-2 py-0.5 text-xs" onClick={() => send(button.send)}>
          {button.label}
        </button>
      )}
    </div>
  );
}

export function ToolStepRow({ step, send }: { step: ToolStep; send?: SendText }) {
  const [open, setOpen] = useState(false);
  const openDetail = useToolDetail((state) => state.open);
  const questions = askQuestions(step);
  if (questions.length > 0) return <AskUserRow step={step} questions={questions} />;
  if (step.name === 'video_generate' && step.status === 'error') {
    const rule = findGenerationErrorRule(resultText(step.result));
    if (rule) return <VideoFailureCard message={rule.message} action={rule.action} send={send} />;
  }
  const progress = progressOf(step);
  const args = argsText(step.args);
  return (
    <div className="rounded-md border border-zinc-200 p-2 text-sm dark:border-zinc-700" data-step={step.name}>
      <div className="flex items-center gap-2">
        <span aria-hidden>⚙</span>
        <span>{stepLabel(step)}</span>
        <span className="min-w-0 flex-1 truncate text-xs text-zinc-500 dark:text-zinc-400">{args}</span>
        <span className={`${CHIP} bg-zinc-100 dark:bg-zinc-800`}>{statusLabel(step.status)}</span>
        <button type="button" className="text-xs underline" onClick={() => openDetail(step)}>
          {STEP_TEXT.detailsInPanel}
        </button>
        <button type="button" aria-expanded={open} onClick={() => setOpen(!open)}>
          {open ? '▾' : '▸'}
        </button>
      </div>
      {progress && (
        <div className="mt-1 text-xs text-zinc-500">
          {progress.stage}
          {progress.percent !== undefined && <progress aria-label={STEP_TEXT.progress} max={100} value={progress.percent} className="ml-2 h-1 w-32" />}
        </div>
      )}
      {open && (
        <div className="mt-2 space-y-2">
          <div>
            <div className="text-xs text-zinc-500">{STEP_TEXT.args}</div>
            <pre className="max-h-60 overflow-auto whitespace-pre-wrap break-words text-xs">{args}</pre>
          </div>
          {step.result !== undefined && (
            <div>
              <div className="text-xs text-zinc-500">{STEP_TEXT.result}</div>
              <ResultView kind={renderKind(step)} result={step.result} />
            </div>
          )}
        </div>
      )}
    </div>
  );
}
