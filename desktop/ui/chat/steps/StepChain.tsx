import { useState } from 'react';
import { chainSummary } from './chainSummary';
import type { ChainEntry } from './items';
import { ThinkingBlock } from './ThinkingBlock';
import { tickerLines } from './ticker';
import { ToolStepRow, type SendText } from './ToolStepRow';

export interface StepChainProps {
  entries: ChainEntry[];
  active: boolean;
  thinking: boolean;
  send?: SendText;
}

/** The newest ticker line, standing complete. */
function TickerLine({ entries, onOpen }: { entries: ChainEntry[]; onOpen(): void }) {
  const line = tickerLines(entries).at(-1);
  if (!line) return null;
  return (
    <button type="button" className="block max-w-full truncate text-left text-xs text-zinc-500 dark:text-zinc-400" onClick={onOpen} data-ticker="">
      <span className="mr-1 rounded bg-zinc-100 px-1 dark:bg-zinc-800">{line.tag}</span>
      {line.text}
    </button>
  );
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
      {!open && <TickerLine entries={entries} onOpen={() => setOpen(true)} />}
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
