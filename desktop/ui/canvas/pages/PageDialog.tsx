// The pages' modal frame: title, body and the area's colours.
import type { ReactNode } from 'react';
import { Dialog } from 'radix-ui';
import { CanvasDialog, paddedPanelClass } from '../ui/CanvasDialog';

interface Props {
  title: string;
  width: number;
  testId: string;
  onClose(): void;
  children: ReactNode;
}

export function PageDialog({ title, width, testId, onClose, children }: Props) {
  return (
    <CanvasDialog data-testid={testId} aria-describedby={undefined} style={{ width: `min(96vw, ${width}px)` }} className={paddedPanelClass} onClose={onClose}>
      <Dialog.Title className="text-base font-semibold">{title}</Dialog.Title>
      {children}
    </CanvasDialog>
  );
}

export const buttonClass = 'rounded-md border border-border px-3 py-1.5 text-sm hover:bg-accent disabled:cursor-not-allowed disabled:opacity-50';
export const primaryClass = 'rounded-md bg-primary px-3 py-1.5 text-sm text-primary-foreground hover:opacity-90 disabled:cursor-not-allowed disabled:opacity-50';
export const smallButtonClass = 'rounded border border-border px-2 py-0.5 text-xs hover:bg-accent disabled:cursor-not-allowed disabled:opacity-50';
