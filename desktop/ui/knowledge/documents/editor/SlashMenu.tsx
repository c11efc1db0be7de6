import { Fragment } from 'react';
import type { SlashEntry } from '../slashMenu';

interface Props {
  entries: SlashEntry[];
  active: number;
  position: { left: number; top: number };
  onHover(index: number): void;
  onApply(entry: SlashEntry): void;
}

export function SlashMenu({ entries, active, position, onHover, onApply }: Props) {
  return (
    <div role="listbox" data-testid="slash-menu" className="fixed z-50 w-48 rounded-md border border-border bg-popover py-1 text-popover-foreground shadow-lg" style={position}>
      {entries.map((entry, index) => (
        <Fragment key={entry.key}>
          {index > 0 && entries[index - 1].group !== entry.group && <div className="my-1 border-t border-border" />}
          <button
            type="button"
            role="option"
            aria-selected={index === active}
            className={`flex w-full items-center justify-between px-3 py-1.5 text-left text-sm ${index === active ? 'bg-accent' : ''}`}
            onMouseEnter={() => onHover(index)}
            onMouseDown={(event) => {
              event.preventDefault();
              onApply(entry);
            }}
          >
            <span>{entry.label}</span>
            <span className="text-xs text-muted-foreground">{entry.hint}</span>
          </button>
        </Fragment>
      ))}
    </div>
  );
}
