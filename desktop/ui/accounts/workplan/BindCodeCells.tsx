import { useEffect, useRef, type KeyboardEvent } from 'react';
import { backspace, CODE_LENGTH, isFull, typeInto, typedText } from './bindCode';

interface Props {
  cells: string[];
  onChange(cells: string[]): void;
  onSubmit(): void;
}

/** Eight one-character cells; typing and pasting fill onwards, Backspace and arrows move. */
export function BindCodeCells({ cells, onChange, onSubmit }: Props) {
  const inputs = useRef<Array<HTMLInputElement | null>>([]);
  const focusTarget = useRef<number | null>(null);
  useEffect(() => {
    if (focusTarget.current === null) return;
    inputs.current[focusTarget.current]?.focus();
    focusTarget.current = null;
  });

  const apply = (edit: { cells: string[]; focus: number }) => {
    focusTarget.current = edit.focus;
    onChange(edit.cells);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>, index: number) => {
    if (event.key === 'Backspace') {
      event.preventDefault();
      apply(backspace(cells, index));
    } else if (event.key === 'ArrowLeft' && index > 0) {
      event.preventDefault();
      inputs.current[index - 1]?.focus();
    } else if (event.key === 'ArrowRight' && index < CODE_LENGTH - 1) {
      event.preventDefault();
      inputs.current[index + 1]?.focus();
    } else if (event.key === 'Enter' && isFull(cells)) {
      event.preventDefault();
      onSubmit();
    }
  };

  return (
    <div className="flex gap-2">
      {cells.map((cell, index) => (
        <input
          key={index}
          ref={(element) => {
            inputs.current[index] = element;
          }}
          aria-label={`绑定码第 ${index + 1} 位`}
          value={cell}
          autoComplete="off"
          spellCheck={false}
          className="h-12 w-10 rounded-lg border border-border bg-background text-center text-lg font-semibold uppercase text-foreground outline-none focus:border-primary"
          onFocus={(event) => event.currentTarget.select()}
          onChange={(event) => apply(typeInto(cells, index, typedText(cell, event.target.value)))}
          onPaste={(event) => {
            event.preventDefault();
            apply(typeInto(cells, index, event.clipboardData.getData('text')));
          }}
          onKeyDown={(event) => onKeyDown(event, index)}
        />
      ))}
    </div>
  );
}
