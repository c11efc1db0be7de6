// Small building blocks the knowledge screens share.
import type { ButtonHTMLAttributes, ReactNode } from 'react';
import { useBrandStore } from '../../shell/session';

type Tone = 'primary' | 'plain' | 'danger';

const TONES: Record<Tone, string> = {
  primary: 'bg-primary text-primary-foreground hover:opacity-90',
  plain: 'border border-border bg-background hover:bg-accent',
  danger: 'bg-destructive text-destructive-foreground hover:opacity-90',
};

export function Button({ tone = 'plain', className = '', ...props }: ButtonHTMLAttributes<HTMLButtonElement> & { tone?: Tone }) {
  return (
    <button
      type="button"
      className={`inline-flex items-center justify-center gap-1.5 rounded-md px-3 py-1.5 text-sm font-medium transition-colors disabled:cursor-not-allowed disabled:opacity-50 ${TONES[tone]} ${className}`}
      {...props}
    />
  );
}

export function IconButton({ className = '', ...props }: ButtonHTMLAttributes<HTMLButtonElement>) {
  return (
    <button
      type="button"
      className={`inline-flex h-8 w-8 items-center justify-center rounded-md text-muted-foreground hover:bg-accent hover:text-foreground disabled:cursor-not-allowed disabled:opacity-50 ${className}`}
      {...props}
    />
  );
}

export function ErrorBox({ children }: { children: ReactNode }) {
  return (
    <div role="alert" className="rounded-md border border-destructive/40 bg-destructive/10 px-3 py-2 text-sm text-destructive">
      {children}
    </div>
  );
}

export function EmptyState({ title, hint, picture = false }: { title: string; hint?: string; picture?: boolean }) {
  const image = useBrandStore((state) => state.brand.branding.assistantEmpty);
  return (
    <div className="flex flex-col items-center justify-center gap-2 py-12 text-center">
      {picture && image && <img src={image} alt="" className="h-28 w-28 object-contain" />}
      <p className="text-sm font-medium text-foreground">{title}</p>
      {hint && <p className="text-xs text-muted-foreground">{hint}</p>}
    </div>
  );
}

export function BackLink({ label, onClick }: { label: string; onClick(): void }) {
  return (
    <button type="button" className="mb-3 text-sm text-muted-foreground hover:text-foreground" onClick={onClick}>
      ← {label}
    </button>
  );
}

/** A date and time in the browser's own zone and format. */
export function localDateTime(value?: string): string {
  if (!value) return '';
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? '' : date.toLocaleString();
}

export function localDate(value?: string): string {
  if (!value) return '';
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? '' : date.toLocaleDateString();
}
