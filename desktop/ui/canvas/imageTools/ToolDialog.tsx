import type { ReactNode } from 'react';
import { Dialog } from 'radix-ui';

/** The frame every image tool dialog shares. */
export function ToolDialog({ title, testId, onClose, children, footer }: { title: string; testId: string; onClose(): void; children: ReactNode; footer?: ReactNode }) {
  return (
    <Dialog.Root open onOpenChange={(open) => !open && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-[80] bg-black/40" />
        <Dialog.Content
          data-testid={testId}
          aria-describedby={undefined}
          className="fixed left-1/2 top-1/2 z-[81] flex max-h-[90vh] w-[min(96vw,980px)] -translate-x-1/2 -translate-y-1/2 flex-col rounded-lg border border-border bg-background text-foreground shadow-2xl"
        >
          <div className="border-b border-border px-6 py-4">
            <Dialog.Title className="text-lg font-semibold">{title}</Dialog.Title>
          </div>
          <div className="min-h-0 flex-1 overflow-y-auto px-6 py-4">{children}</div>
          {footer && <div className="flex justify-end gap-2 border-t border-border px-6 py-3">{footer}</div>}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}

export const buttonClass = 'rounded-md border border-border px-3 py-1.5 text-sm hover:bg-muted disabled:opacity-50';
export const primaryClass = 'rounded-md bg-primary px-3 py-1.5 text-sm text-primary-foreground disabled:opacity-50';
