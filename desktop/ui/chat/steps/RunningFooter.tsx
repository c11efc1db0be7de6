import { useEffect, useRef, useState } from 'react';
import type { ToolStep } from '../engine/types';
import { firstPhase, liveLabel, nextPhase, phaseTime, type PhaseEntry, type ReplyProgress } from './phaseTracker';

// One entry per pending reply, kept in page memory so a re-mounted footer keeps its clock.
const entries = new Map<string, PhaseEntry>();

export function forgetPhase(replyId: string): void {
  entries.delete(replyId);
}

export interface RunningFooterProps {
  replyId: string;
  tools: ToolStep[];
  thinking: boolean;
  reasoning: string;
  bodyLength: number;
  runStartedAt?: string;
}

function useNow(): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), 1000);
    return () => clearInterval(timer);
  }, []);
  return now;
}

export function RunningFooter({ replyId, tools, thinking, reasoning, bodyLength, runStartedAt }: RunningFooterProps) {
  const mounted = useRef(false);
  const now = useNow();
  const started = runStartedAt ? Date.parse(runStartedAt) : NaN;
  const reply: ReplyProgress = { tools, reasoningLength: reasoning.length, bodyLength, runStartedAt: Number.isNaN(started) ? null : started };
  const previous = entries.get(replyId);
  const entry = previous ? nextPhase(previous, reply, Date.now(), mounted.current) : firstPhase(reply);
  entries.set(replyId, entry);
  useEffect(() => {
    mounted.current = true;
  }, []);
  return (
    <div className="mt-1 flex items-center gap-2 text-xs text-zinc-500 dark:text-zinc-400" data-running-footer="">
      <span className="grid grid-cols-3 gap-px" aria-hidden>
        {Array.from({ length: 9 }, (_, cell) => (
          <span
            key={cell}
            className="h-1 w-1 animate-pulse rounded-[1px] bg-zinc-400"
            style={{ animationDelay: `${((cell % 3) + Math.abs(Math.floor(cell / 3) - 1)) * 110}ms` }}
          />
        ))}
      </span>
      <span>运行中</span>
      {entry.since !== null && <span>{phaseTime(now - entry.since)}</span>}
      <span>· {liveLabel(tools, reasoning, thinking)}</span>
    </div>
  );
}
