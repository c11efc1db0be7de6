import { useState } from 'react';
import { chainSummary } from './chainSummary';
import type { ChainEntry } from './items';
import { ThinkingBlock } from './ThinkingBlock';
import { ToolStepRow, type SendText } from './ToolStepRow';

export interface StepChainProps {
  entries: ChainEntry[];
  active: boolean;
  thinking: boolean;
  send?: SendText;
}

export function StepChain({ entries, active, thinking, send }: StepChainProps) {
  const [open, setOpen] = useState(false);
  const hasTools = entries.some((entry) => entry.type === 'tool');
  // reasoning alone draws as its thinking block
  if (!hasTools) {
    return (
      <>
        {entries.map((entry, index) => entry.type === 'reasoning' && <ThinkingBlock key={index} text={entry.text} thinking={thinking && index === entries.length - 1} />)}
      </>
    );
  }
  return (
    <div className="my-1" data-step-chain="">
      <button type="button" aria-expanded={open} className={`text-sm text-zinc-600 dark:text-zinc-300 ${active ? 'animate-pulse' : ''}`} onClick={() => setOpen(!open)}>
        {chainSummary(entries, active)} {open ? '▾' : '▸'}
      </button>
      {open && (
        <div className="mt-1 space-y-1 border-l-2 border-zinc-200 pl-3 dark:border-zinc-700">
          {entries.map((entry, index) =>
            entry.type === 'reasoning' ? (
              <ThinkingBlock key={index} text={entry.text} thinking={active && thinking && index === entries.length - 1} openByItself={false} />
            ) : (
              <ToolStepRow key={entry.step.id || index} step={entry.step} send={send} />
            ),
          )}
        </div>
      )}
    </div>
  );
}
