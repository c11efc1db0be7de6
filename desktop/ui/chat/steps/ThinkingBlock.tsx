import { useEffect, useMemo, useRef, useState } from 'react';
import { LazyMarkdown } from '../../shared/markdown';
import { reasoningSteps } from './reasoningSteps';
import { STEP_TEXT } from './texts';

/** Seconds since first shown (at least 1), ticking while thinking. */
function useElapsedSeconds(ticking: boolean): number {
  const started = useRef(Date.now());
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    if (!ticking) return;
    const timer = setInterval(() => setNow(Date.now()), 1000);
    return () => clearInterval(timer);
  }, [ticking]);
  return Math.max(1, Math.round((now - started.current) / 1000));
}

export interface ThinkingBlockProps {
  text: string;
  thinking: boolean;
  openByItself?: boolean;
}

export function ThinkingBlock({ text, thinking, openByItself = true }: ThinkingBlockProps) {
  const [open, setOpen] = useState(thinking && openByItself);
  const seconds = useElapsedSeconds(thinking);
  const body = useRef<HTMLDivElement>(null);
  const steps = useMemo(() => reasoningSteps(text), [text]);
  useEffect(() => {
    if (!thinking) setOpen(false);
  }, [thinking]);
  useEffect(() => {
    const element = body.current;
    // follow new text while the reader stays near the bottom
    if (element && thinking && element.scrollHeight - element.scrollTop - element.clientHeight <= 24) element.scrollTop = element.scrollHeight;
  }, [text, thinking]);
  return (
    <div className="my-1 rounded-md border border-zinc-200 text-sm dark:border-zinc-700" data-thinking={thinking ? 'on' : 'off'}>
      <button type="button" className="flex w-full items-center gap-2 px-2 py-1 text-zinc-600 dark:text-zinc-300" onClick={() => setOpen(!open)} aria-expanded={open}>
        <span className={thinking ? 'animate-pulse' : ''}>{thinking ? STEP_TEXT.thinking : STEP_TEXT.thoughtDeeply}</span>
        <span className="text-xs text-zinc-400">{STEP_TEXT.seconds(seconds)}</span>
        {!open && steps.length > 0 && <span className="min-w-0 truncate text-xs text-zinc-500">{steps[steps.length - 1].title}</span>}
        <span className="ml-auto">{open ? '▾' : '▸'}</span>
      </button>
      {open && (
        <div ref={body} className="max-h-72 overflow-y-auto border-t border-zinc-200 px-3 py-2 text-zinc-600 dark:border-zinc-700 dark:text-zinc-300">
          <ol className="space-y-1 border-l border-zinc-200 pl-3 dark:border-zinc-700">
            {steps.map((step, index) => {
              const active = thinking && index === steps.length - 1;
              return (
                <li key={index} data-reasoning-step="">
                  <div className="flex items-center gap-1 font-medium">
                    <span className={`h-1.5 w-1.5 rounded-full ${active ? 'animate-pulse bg-green-500' : 'bg-zinc-400'}`} aria-hidden />
                    {step.title}
                  </div>
                  {step.body && <LazyMarkdown text={step.body} streaming={active} />}
                </li>
              );
            })}
          </ol>
        </div>
      )}
    </div>
  );
}
