// A small menu box that closes on Escape and on a press outside it.
import { useEffect } from 'react';
import { useOutsideClose } from '../../shared/popover/useOutsideClose';

export function MenuBox({ label, onClose, className, style, children }: { label: string; onClose(): void; className?: string; style?: React.CSSProperties; children: React.ReactNode }) {
  const box = useOutsideClose(true, (open) => !open && onClose());
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => event.key === 'Escape' && onClose();
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onClose]);
  return (
    <div
      ref={box}
      role="menu"
      aria-label={label}
      data-canvas-no-zoom=""
      data-canvas-shortcuts-ignore=""
      className={`z-40 min-w-44 rounded-lg border border-[var(--ic-node-border)] bg-[var(--ic-toolbar-panel)] p-1 text-sm text-[var(--ic-text)] shadow-lg ${className ?? ''}`}
      style={style}
      onPointerDown={(e) => e.stopPropagation()}
    >
      {children}
    </div>
  );
}

export function MenuItem({ label, hint, disabled, onPick }: { label: string; hint?: string; disabled?: boolean; onPick(): void }) {
  return (
    <button type="button" role="menuitem" disabled={disabled} className="flex w-full items-center justify-between gap-4 rounded px-2 py-1.5 text-left hover:bg-[var(--ic-hover)] disabled:opacity-50" onClick={onPick}>
      <span>{label}</span>
      {hint && <span className="text-xs text-[var(--ic-muted)]">{hint}</span>}
    </button>
  );
}
