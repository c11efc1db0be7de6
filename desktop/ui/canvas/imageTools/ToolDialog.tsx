import type { ReactNode } from 'react';
import { Dialog } from 'radix-ui';
import { CanvasDialog } from '../ui/CanvasDialog';

/** The frame every image tool dialog shares. */
export function ToolDialog({ title, testId, onClose, children, footer }: { title: string; testId: string; onClose(): void; children: ReactNode; footer?: ReactNode }) {
  return (
    <CanvasDialog data-testid={testId} aria-describedby={undefined} className="max-h-[90vh] w-[min(96vw,980px)]" onClose={onClose}>
      <div className="border-b border-border px-6 py-4">
        <Dialog.Title className="text-lg font-semibold">{title}</Dialog.Title>
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto px-6 py-4">{children}</div>
      {footer && <div className="flex justify-end gap-2 border-t border-border px-6 py-3">{footer}</div>}
    </CanvasDialog>
  );
}

export const buttonClass = 'rounded-md border border-border px-3 py-1.5 text-sm hover:bg-muted disabled:opacity-50';
export const primaryClass = 'rounded-md bg-primary px-3 py-1.5 text-sm text-primary-foreground disabled:opacity-50';
