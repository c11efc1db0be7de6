// The modal frame every canvas dialog sits in: dimmed backdrop, a centred panel, closing on Escape or an outside click.
import type { ComponentProps, ReactNode } from 'react';
import { Dialog } from 'radix-ui';

const frameClass = 'fixed z-[81] flex flex-col border border-border bg-background text-foreground shadow-2xl';
const placements = {
  centre: 'left-1/2 top-1/2 -translate-x-1/2 -translate-y-1/2 rounded-lg',
  bottom: 'inset-x-0 bottom-0 rounded-t-xl',
};

/** The padded, scrolling body most dialogs use; dialogs with their own header and footer bring their own. */
export const paddedPanelClass = 'max-h-[86vh] gap-3 overflow-y-auto p-5';

type Props = Omit<ComponentProps<typeof Dialog.Content>, 'children' | 'className'> & {
  className: string;
  /** A sheet along the bottom edge instead of the centred panel. */
  placement?: keyof typeof placements;
  onClose(): void;
  children: ReactNode;
};

export function CanvasDialog({ className, placement = 'centre', onClose, children, ...content }: Props) {
  return (
    <Dialog.Root open onOpenChange={(open) => !open && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-[80] bg-black/40" />
        <Dialog.Content {...content} className={`${frameClass} ${placements[placement]} ${className}`}>
          {children}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
