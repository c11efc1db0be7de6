// A sheet from the bottom of the page: the records and the settings on narrow windows.
import { Dialog } from 'radix-ui';
import type { ReactNode } from 'react';
import { CanvasDialog } from '../ui/CanvasDialog';

/** `hideTitle` when the content brings its own heading. */
export function BottomDrawer({ title, hideTitle, testId, onClose, children }: { title: string; hideTitle?: boolean; testId: string; onClose(): void; children: ReactNode }) {
  return (
    <CanvasDialog data-testid={testId} aria-describedby={undefined} placement="bottom" className="max-h-[75vh] gap-3 overflow-y-auto p-4" onClose={onClose}>
      <Dialog.Title className={hideTitle ? 'sr-only' : 'text-base font-semibold'}>{title}</Dialog.Title>
      {children}
    </CanvasDialog>
  );
}
