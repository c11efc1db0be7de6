// The pages' modal frame: title, body and the area's colours.
import type { ReactNode } from 'react';
import { Dialog } from 'radix-ui';

interface Props {
  title: string;
  width: number;
  testId: string;
  onClose(): void;
  children: ReactNode;
}

export function PageDialog({ title, width, testId, onClose, children }: Props) {
  return (
    <Dialog.Root open onOpenChange={(open) => !open && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-[80] bg-black/40" />
        <Dialog.Content
          data-testid={testId}
          aria-describedby={undefined}
          style={{ width: `min(96vw, ${width}px)` }}
          className="fixed left-1/2 top-1/2 z-[81] flex max-h-[86vh] -translate-x-1/2 -translate-y-1/2 flex-col gap-3 overflow-y-auto rounded-lg border border-border bg-background p-5 text-foreground shadow-2xl"
        >
          <Dialog.Title className="text-base font-semibold">{title}</Dialog.Title>
          {children}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}

export const buttonClass = 'rounded-md border border-border px-3 py-1.5 text-sm hover:bg-accent disabled:cursor-not-allowed disabled:opacity-50';
export const primaryClass = 'rounded-md bg-primary px-3 py-1.5 text-sm text-primary-foreground hover:opacity-90 disabled:cursor-not-allowed disabled:opacity-50';
export const smallButtonClass = 'rounded border border-border px-2 py-0.5 text-xs hover:bg-accent disabled:cursor-not-allowed disabled:opacity-50';
