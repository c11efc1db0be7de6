// The frame the chrome's dialogs share.
import { Dialog } from 'radix-ui';
import { CanvasDialog, paddedPanelClass } from '../ui/CanvasDialog';

export function ChromeDialog({ title, description, testId, width = 520, onClose, children }: { title: string; description?: string; testId: string; width?: number; onClose(): void; children: React.ReactNode }) {
  return (
    <CanvasDialog
      data-testid={testId}
      data-canvas-shortcuts-ignore=""
      className={paddedPanelClass}
      style={{ width: `min(94vw, ${width}px)` }}
      onClose={onClose}
    >
      <Dialog.Title className="text-base font-semibold">{title}</Dialog.Title>
      <Dialog.Description className={description ? 'text-sm text-muted-foreground' : 'sr-only'}>{description ?? title}</Dialog.Description>
      {children}
    </CanvasDialog>
  );
}
