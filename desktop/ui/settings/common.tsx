// Small pieces every settings section uses: headings, buttons, notices.
import type { ButtonHTMLAttributes, ReactNode } from 'react';
import { Loader2 } from 'lucide-react';

export function SectionTitle({ children }: { children: ReactNode }) {
  return <h2 className="mb-3 text-lg font-semibold text-foreground">{children}</h2>;
}

type Tone = 'info' | 'warn' | 'error' | 'ok';
const TONES: Record<Tone, string> = {
  info: 'border-border bg-muted text-foreground',
  warn: 'border-amber-500/40 bg-amber-500/10 text-amber-700 dark:text-amber-300',
  error: 'border-red-500/40 bg-red-500/10 text-red-700 dark:text-red-300',
  ok: 'border-emerald-500/40 bg-emerald-500/10 text-emerald-700 dark:text-emerald-300',
};

export function Notice({ tone = 'info', children, testId }: { tone?: Tone; children: ReactNode; testId?: string }) {
  return (
    <div role={tone === 'error' ? 'alert' : 'status'} data-testid={testId} className={`rounded-md border px-3 py-2 text-sm ${TONES[tone]}`}>
      {children}
    </div>
  );
}

export const TONE_TEXT = {
  green: 'text-emerald-600 dark:text-emerald-400',
  amber: 'text-amber-600 dark:text-amber-400',
  red: 'text-red-600 dark:text-red-400',
  grey: 'text-muted-foreground',
} as const;

interface ActionProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  busy?: boolean;
  icon?: ReactNode;
  variant?: 'plain' | 'primary' | 'danger';
}

const VARIANTS = {
  plain: 'border border-border bg-background hover:bg-accent text-foreground',
  primary: 'bg-primary text-primary-foreground hover:opacity-90',
  danger: 'bg-red-600 text-white hover:bg-red-700',
};

/** A button whose icon spins while its action runs. Labels keep their leading space. */
export function ActionButton({ busy = false, icon, variant = 'plain', children, className = '', ...rest }: ActionProps) {
  return (
    <button
      type="button"
      {...rest}
      aria-busy={busy || undefined}
      className={`inline-flex items-center gap-1 rounded-md px-3 py-1.5 text-sm transition-colors disabled:cursor-not-allowed disabled:opacity-50 ${VARIANTS[variant]} ${className}`}
    >
      {busy ? <Loader2 aria-hidden className="h-4 w-4 animate-spin" /> : icon}
      {children}
    </button>
  );
}

/** A figure with its label, as in the balance tiles. */
export function Tile({ label, value, title }: { label: string; value: string; title?: string }) {
  return (
    <div className="rounded-lg border border-border bg-card p-4 text-card-foreground">
      <div className="text-xs text-muted-foreground">{label}</div>
      <div className="mt-1 text-2xl font-semibold" title={title}>
        {value}
      </div>
    </div>
  );
}
