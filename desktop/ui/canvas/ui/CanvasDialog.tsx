// The modal frame every canvas dialog sits in: dimmed backdrop, a centred panel, closing on Escape or an outside click.
import type { ComponentProps, ReactNode } from 'react';
import { Dialog } from 'radix-ui';

const panelClass = 'fixed left-1/2 top-1/2 z-[81] flex -translate-x-1/2 -translate-y-1/2 flex-col rounded-lg border border-border bg-background text-foreground shadow-2xl';

/** The padded, scrolling body most dialogs use; dialogs with their own header and footer bring their own. */
export const paddedPanelClass = 'max-h-[86vh] gap-3 overflow-y-auto p-5';

type Props = Omit<ComponentProps<typeof Dialog.Content>, 'children' | 'className'> & {
  className: string;
  onClose(): void;
  children: ReactNode;
};

export function CanvasDialog({ className, onClose, children, ...content }: Props) {
  return (
    <Dialog.Root open onOpenChange={(open) => !open && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-[80] bg-black/40" />
        <Dialog.Content {...content} className={`${panelClass} ${className}`}>
          {children}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
