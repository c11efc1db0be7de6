// The frame the chrome's dialogs share.
import { Dialog } from 'radix-ui';

export function ChromeDialog({ title, description, testId, width = 520, onClose, children }: { title: string; description?: string; testId: string; width?: number; onClose(): void; children: React.ReactNode }) {
  return (
    <Dialog.Root open onOpenChange={(open) => !open && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-[80] bg-black/40" />
        <Dialog.Content
          data-testid={testId}
          data-canvas-shortcuts-ignore=""
          className="fixed left-1/2 top-1/2 z-[81] flex max-h-[86vh] -translate-x-1/2 -translate-y-1/2 flex-col gap-3 overflow-y-auto rounded-lg border border-border bg-background p-5 text-foreground shadow-2xl"
          style={{ width: `min(94vw, ${width}px)` }}
        >
          <Dialog.Title className="text-base font-semibold">{title}</Dialog.Title>
          <Dialog.Description className={description ? 'text-sm text-muted-foreground' : 'sr-only'}>{description ?? title}</Dialog.Description>
          {children}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
