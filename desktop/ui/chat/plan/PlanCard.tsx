// The plan card: today's steps on a rail, the running one animated, the waiting one with its
// question, finished ones with their results, failed ones with retry, later days folded.
import { AlertTriangle, Check, Clock, Sparkles, X } from 'lucide-react';
import { useEffect, useState, type FormEvent } from 'react';
import { changes } from '../../shell/api';
import { DEFAULT_FALLBACK_TEXT, failureText, isBalanceError, mapErrorText } from '../../shell/errors';
import { useRunQueueStore } from '../../shell/live';
import { isSwitchOn, useBrandStore } from '../../shell/session';
import { notices, useUiStore } from '../../shell/state';
import { LinkButton } from '../questions/LinkButton';
import { kicker, laterLine, progressText, statusLine, type LaterEntry, type PlanCard as Card, type PlanStep } from './buildCard';
import { stepQuestion } from './stepQuestion';
import * as T from './texts';

const TYPE_MS = 45;
const reducedMotion = () => typeof window.matchMedia === 'function' && window.matchMedia('(prefers-reduced-motion: reduce)').matches;

function useTyped(text: string): string {
  const [shown, setShown] = useState(() => (reducedMotion() ? text : ''));
  useEffect(() => {
    if (reducedMotion()) return void setShown(text);
    const chars = Array.from(text);
    let n = 0;
    setShown('');
    const timer = setInterval(() => {
      n += 1;
      setShown(chars.slice(0, n).join(''));
      if (n >= chars.length) clearInterval(timer);
    }, TYPE_MS);
    return () => clearInterval(timer);
  }, [text]);
  return shown;
}

const number = (i: number) => String(i + 1).padStart(2, '0');

async function act(run: () => Promise<unknown>, failTitle: string): Promise<boolean> {
  try {
    await run();
    return true;
  } catch (error) {
    notices.error(failTitle, failureText(error, DEFAULT_FALLBACK_TEXT));
    return false;
  }
}

function RunningStep({ step, index }: { step: PlanStep; index: number }) {
  const lines = useRunQueueStore((s) => s.progress[step.id]);
  const typed = useTyped(progressText(lines?.[lines.length - 1]));
  return (
    <li data-testid="plan-step" data-state="running" className="rounded-lg bg-primary/10 p-2">
      <div className="flex items-center gap-2 text-xs text-muted-foreground">
        <span className="font-mono">{number(index)}</span>
        <span aria-hidden className="grid grid-cols-3 gap-px">
          {Array.from({ length: 9 }, (_, i) => (
            <span key={i} className="h-1 w-1 animate-pulse bg-primary" style={{ animationDelay: `${i * 90}ms` }} />
          ))}
        </span>
        <span>
          {step.agent || T.ASSISTANT} · {step.retryCount > 0 ? T.retryMark(step.retryCount) : T.IN_PROGRESS}
        </span>
      </div>
      <div className="text-sm font-medium">{step.name}</div>
      <div data-testid="plan-progress" className="text-xs text-muted-foreground">
        {typed}
        <span aria-hidden className="animate-pulse">▍</span>
      </div>
      <div className="mt-1 h-2 w-24 animate-pulse rounded bg-muted text-[0px]">{T.GENERATING}</div>
    </li>
  );
}

function WaitingStep({ step, index }: { step: PlanStep; index: number }) {
  const live = useRunQueueStore((s) => s.questions[step.id]);
  const question = stepQuestion(live, step.waitingQuestion);
  const [draft, setDraft] = useState('');
  const [sending, setSending] = useState(false);
  const [error, setError] = useState('');
  const answer = async (text: string) => {
    const trimmed = text.trim();
    if (!trimmed) return setError(T.WRITE_FIRST);
    setSending(true);
    setError('');
    try {
      await changes.resumeTask(step.id, trimmed);
      setDraft('');
    } catch (failure) {
      setError((failure as Error)?.message || T.SEND_FAILED);
    } finally {
      setSending(false);
    }
  };
  const submit = (event: FormEvent) => {
    event.preventDefault();
    void answer(draft);
  };
  const options = question?.options ?? [];
  return (
    <li data-testid="plan-step" data-state="waiting" className="rounded-lg border border-amber-400/60 bg-amber-50 p-2 text-amber-950 dark:bg-amber-950/40 dark:text-amber-100">
      <div className="text-xs">
        <span className="mr-1 font-mono">{number(index)}</span>
        {question?.header || T.NEEDS_YOU}
        {T.OTHERS_GO_ON}
      </div>
      <div className="text-sm font-medium">{step.name}</div>
      {question && <p className="text-sm">{question.question}</p>}
      {question?.link && <LinkButton link={question.link} />}
      {options.length > 0 && (
        <div className="mt-1 flex flex-wrap gap-1">
          {options.map((o) => (
            <button
              key={o.label}
              type="button"
              data-track="plan_option"
              title={o.description}
              disabled={sending}
              onClick={() => void answer(o.value || o.label)}
              className={`rounded-md border px-2 py-0.5 text-xs ${o.label === question?.recommended_option ? 'border-primary font-semibold' : 'border-border'}`}
            >
              {o.label}
            </button>
          ))}
        </div>
      )}
      {(options.length === 0 || question?.allow_other) && (
        <form onSubmit={submit} className="mt-1 flex gap-1">
          <input value={draft} onChange={(e) => setDraft(e.target.value)} placeholder={T.REPLY_PLACEHOLDER} aria-label={T.replyLabel(step.name)} className="min-w-0 flex-1 rounded border border-border bg-background px-2 py-0.5 text-sm text-foreground" />
          <button type="submit" data-track="plan_submit" disabled={sending} className="rounded-md bg-primary px-2 py-0.5 text-xs text-primary-foreground">
            {sending ? T.SENDING : T.REPLY}
          </button>
        </form>
      )}
      {error && <p role="alert" className="text-xs text-destructive">{error}</p>}
    </li>
  );
}

function FailedActions({ step }: { step: PlanStep }) {
  const recharge = useBrandStore((s) => isSwitchOn(s.brand.features, 'recharge'));
  const [retrying, setRetrying] = useState(false);
  const retry = async () => {
    setRetrying(true);
    await act(() => changes.retryTask(step.id), T.RETRY_FAILED);
    setRetrying(false);
  };
  return (
    <div className="mt-1 flex flex-wrap items-center gap-2 text-xs">
      <span className="text-destructive">{mapErrorText(step.error, { fallbackOnEmpty: true })}</span>
      {recharge && isBalanceError(step.error) && (
        <button type="button" data-track="plan_recharge" onClick={() => useUiStore.getState().openSettings('recharge')} className="rounded border border-border px-2 py-0.5">
          {T.RECHARGE}
        </button>
      )}
      <button type="button" data-track="plan_retry" disabled={retrying} onClick={() => void retry()} className="rounded border border-border px-2 py-0.5">
        {retrying ? T.RETRYING : T.RETRY}
      </button>
    </div>
  );
}

function OtherStep({ step, index, next }: { step: PlanStep; index: number; next: boolean }) {
  const done = step.state === 'done' || step.state === 'done_warn';
  const dim = step.state === 'pending' || step.state === 'scheduled';
  const mark =
    done ? <Check className="h-3 w-3 text-emerald-600" /> : step.state === 'failed' ? <X className="h-3 w-3 text-destructive" /> : step.state === 'scheduled' ? <Clock className="h-3 w-3" /> : number(index);
  return (
    <li data-testid="plan-step" data-state={step.state} className={`p-1 ${dim ? 'opacity-60' : ''}`}>
      <div className="flex items-center gap-2 text-sm">
        <span className="w-5 font-mono text-xs">{mark}</span>
        <span className={`min-w-0 flex-1 truncate ${step.state === 'cancelled' ? 'line-through' : ''} ${done ? 'text-muted-foreground' : ''}`}>{step.name}</span>
        {done && (
          <button type="button" data-track="plan_open_tasks" title={T.resultTitle(step.name)} onClick={() => useUiStore.getState().openTask(step.id)} className="rounded border border-border px-1.5 text-xs">
            {step.state === 'done_warn' && <AlertTriangle className="mr-0.5 inline h-3 w-3 text-amber-500" />}
            {step.files.length ? T.filesChip(step.files.length) : T.VIEW_RESULT}
            {step.state === 'done_warn' && T.HAS_WARNING}
          </button>
        )}
        {dim && <span className="text-xs text-muted-foreground">{next ? T.NEXT : step.state === 'scheduled' ? T.WAITING_SCHEDULE : step.agent}</span>}
      </div>
      {step.state === 'failed' && <FailedActions step={step} />}
    </li>
  );
}

function LaterRow({ entry }: { entry: LaterEntry }) {
  return (
    <details data-testid="plan-later" className="text-xs text-muted-foreground">
      <summary className="cursor-pointer">
        {entry.start && <Clock className="mr-1 inline h-3 w-3" />}
        {laterLine(entry)}
      </summary>
      <ul className="ml-4 list-disc">
        {entry.items.map((item, i) => (
          <li key={i}>{item}</li>
        ))}
      </ul>
    </details>
  );
}

export function PlanCardView({ card, className = '' }: { card: Card; className?: string }) {
  const paused = card.phase === 'paused';
  const [toggling, setToggling] = useState(false);
  const toggle = async () => {
    setToggling(true);
    await act(() => (paused ? changes.resumeTaskTree(card.rootId) : changes.pauseTaskTree(card.rootId)), paused ? T.RESUME_FAILED : T.PAUSE_FAILED);
    setToggling(false);
  };
  const lastDone = card.steps.reduce((at, s, i) => (s.state === 'done' || s.state === 'done_warn' ? i : at), -1);
  return (
    <section aria-label={T.sectionLabel(card.title)} data-testid="plan-card" data-phase={card.phase} className={`rounded-xl border border-border p-3 text-foreground ${paused ? 'bg-muted' : 'bg-card'} ${className}`}>
      <header className="flex items-start justify-between gap-2">
        <div>
          <div data-testid="plan-kicker" className="text-xs text-muted-foreground">{kicker(card)}</div>
          <div className="font-medium">{card.title}</div>
        </div>
        <span aria-label={T.doneLabel(card.doneCount, card.steps.length)} className="text-sm tabular-nums">
          {card.doneCount}/{card.steps.length}
        </span>
      </header>
      <p data-testid="plan-status" aria-live="polite" className="my-2 flex items-center gap-1 text-sm">
        <Sparkles className="h-3 w-3 text-primary" aria-hidden />
        {statusLine(card)}
      </p>
      <div className="relative pl-3">
        <div aria-hidden className="absolute left-0 top-0 h-full w-0.5 bg-muted">
          <div className="w-full bg-emerald-500" style={{ height: `${card.steps.length ? ((lastDone + 1) / card.steps.length) * 100 : 0}%` }} />
        </div>
        <ol className="flex flex-col gap-1">
          {card.steps.map((step, i) =>
            step.state === 'running' ? (
              <RunningStep key={step.id} step={step} index={i} />
            ) : step.state === 'waiting' ? (
              <WaitingStep key={step.id} step={step} index={i} />
            ) : (
              <OtherStep key={step.id} step={step} index={i} next={step.id === card.nextStepId} />
            ),
          )}
        </ol>
      </div>
      {card.later.map((entry) => (
        <LaterRow key={entry.name} entry={entry} />
      ))}
      <footer className="mt-2 flex gap-2">
        <button type="button" data-track="plan_open_tasks" onClick={() => useUiStore.getState().setTab('tasks')} className="rounded-md border border-border px-2 py-0.5 text-xs">
          {T.OPEN_IN_TASKS}
        </button>
        {card.phase !== 'done' && (
          <button type="button" data-track="plan_toggle" disabled={toggling} onClick={() => void toggle()} className="rounded-md border border-border px-2 py-0.5 text-xs">
            {paused ? T.RESUME : T.PAUSE}
          </button>
        )}
      </footer>
    </section>
  );
}
