// The underlined tab row of the market's pages and dialogs.
import type { ReactNode } from 'react';

interface TabBarProps<T extends string> {
  tabs: readonly T[];
  current: NoInfer<T>;
  onSelect(tab: NoInfer<T>): void;
  /** Extra classes for the row, e.g. its side padding. */
  className?: string;
  /** Tighter tabs for use inside a dialog's body. */
  compact?: boolean;
  /** Anything shown after a tab's name, such as an unread count. */
  after?(tab: T): ReactNode;
}

export function TabBar<T extends string>({ tabs, current, onSelect, className = '', compact = false, after }: TabBarProps<T>) {
  return (
    <div role="tablist" className={`flex gap-1 border-b border-border ${className}`}>
      {tabs.map((name) => (
        <button
          key={name}
          type="button"
          role="tab"
          aria-selected={current === name}
          className={`px-3 ${compact ? 'py-1.5' : 'py-2'} text-sm ${current === name ? 'border-b-2 border-primary font-medium text-foreground' : 'text-muted-foreground hover:text-foreground'}`}
          onClick={() => onSelect(name)}
        >
          {name}
          {after?.(name)}
        </button>
      ))}
    </div>
  );
}
