import { useEffect, useRef, useState } from 'react';

/** Every control keeps pointer events and wheels away from the canvas underneath. */
export const panelGuard = {
  'data-canvas-no-zoom': '',
  onPointerDown: (event: React.PointerEvent) => event.stopPropagation(),
};

export function Section({ title, children }: { title: string; children: React.ReactNode }) {
  return (
    <section className="flex flex-col gap-1.5">
      <h4 className="text-xs text-[var(--ic-muted)]">{title}</h4>
      {children}
    </section>
  );
}

export function Pills({ options, value, onPick, testId }: { options: { value: string; label: string }[]; value: string; onPick(value: string): void; testId?: string }) {
  return (
    <div className="flex flex-wrap gap-1.5" role="group" data-testid={testId}>
      {options.map((o) => (
        <button
          key={o.value}
          type="button"
          aria-pressed={o.value === value}
          className={`rounded-full border px-2.5 py-0.5 text-xs ${o.value === value ? 'border-[var(--ic-text)] font-medium' : 'border-[var(--ic-node-border)]'}`}
          onClick={() => onPick(o.value)}
        >
          {o.label}
        </button>
      ))}
    </div>
  );
}

export function Toggle({ label, checked, disabled, onChange, hint }: { label: string; checked: boolean; disabled?: boolean; onChange(on: boolean): void; hint?: string }) {
  return (
    <label className="flex items-center justify-between gap-2 text-xs" title={hint}>
      <span>{label}</span>
      <input type="checkbox" role="switch" aria-label={label} checked={checked} disabled={disabled} onChange={(e) => onChange(e.target.checked)} />
    </label>
  );
}

/** A number field that commits on blur, Enter and unmount (an outside click may remove it without a blur). */
export function CommitInput({ value, onCommit, label, placeholder, disabled, testId }: { value: string; onCommit(text: string): void; label: string; placeholder?: string; disabled?: boolean; testId?: string }) {
  const [draft, setDraft] = useState(value);
  const dirty = useRef(false);
  const latest = useRef({ draft, onCommit });
  latest.current = { draft, onCommit };
  useEffect(() => setDraft(value), [value]);
  useEffect(
    () => () => {
      if (dirty.current) latest.current.onCommit(latest.current.draft);
    },
    [],
  );
  const commit = () => {
    if (!dirty.current) return;
    dirty.current = false;
    onCommit(draft);
    // a refused or unchanged entry shows the stored value again; a new one arrives through `value`
    setDraft(value);
  };
  return (
    <input
      aria-label={label}
      data-testid={testId}
      inputMode="numeric"
      placeholder={placeholder}
      disabled={disabled}
      className="w-20 rounded border border-[var(--ic-node-border)] bg-transparent px-1.5 py-0.5 text-xs disabled:opacity-50"
      value={draft}
      onChange={(e) => {
        dirty.current = true;
        setDraft(e.target.value);
      }}
      onBlur={commit}
      onKeyDown={(e) => e.key === 'Enter' && commit()}
    />
  );
}

/** Writes a correction patch when the limits or values rule something out; compares first, so no loop. */
export function useCorrection(patch: Record<string, string | undefined>, onChange: (field: string, value: string) => void) {
  const key = JSON.stringify(patch);
  useEffect(() => {
    for (const [field, value] of Object.entries(patch)) if (value !== undefined) onChange(field, value);
  }, [key]); // eslint-disable-line react-hooks/exhaustive-deps
}
