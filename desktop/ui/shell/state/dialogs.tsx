// The shell's one dialog at a time: confirm, prompt and alert. A request that replaces a shown
// dialog answers the earlier caller as cancelled, so nobody is left waiting.
import { useEffect, useRef, useState } from 'react';
import { Dialog } from 'radix-ui';
import { create } from 'zustand';
import { isErrorTitle, mapErrorText } from '../errors';

export interface ConfirmOptions {
  message?: string;
  confirmLabel?: string;
  cancelLabel?: string;
  danger?: boolean;
}

export interface PromptOptions {
  message?: string;
  placeholder?: string;
  confirmLabel?: string;
  /** A secret: masked, never offered for autocomplete, gone from the dialog once answered. */
  password?: boolean;
}

type Request =
  | { kind: 'confirm'; title: string; options: ConfirmOptions; answer(value: boolean): void }
  | { kind: 'prompt'; title: string; defaultText: string; options: PromptOptions; answer(value: string | null): void }
  | { kind: 'alert'; title: string; message: string; answer(): void };

interface DialogState {
  request: Request | null;
  show(request: Request): void;
  settle(accepted: boolean, text?: string): void;
}

function answerAsCancelled(request: Request): void {
  if (request.kind === 'confirm') request.answer(false);
  else if (request.kind === 'prompt') request.answer(null);
  else request.answer();
}

export const useDialogStore = create<DialogState>()((set, get) => ({
  request: null,
  show(request) {
    const shown = get().request;
    set({ request });
    if (shown) answerAsCancelled(shown);
  },
  settle(accepted, text = '') {
    const request = get().request;
    if (!request) return;
    set({ request: null });
    if (!accepted) answerAsCancelled(request);
    else if (request.kind === 'confirm') request.answer(true);
    else if (request.kind === 'prompt') request.answer(text);
    else request.answer();
  },
}));

export const dialogs = {
  confirm: (title: string, options: ConfirmOptions = {}) =>
    new Promise<boolean>((answer) => useDialogStore.getState().show({ kind: 'confirm', title, options, answer })),
  prompt: (title: string, defaultText = '', options: PromptOptions = {}) =>
    new Promise<string | null>((answer) => useDialogStore.getState().show({ kind: 'prompt', title, defaultText, options, answer })),
  alert: (title: string, message: string) =>
    new Promise<void>((answer) => {
      const text = mapErrorText(message, { fallbackOnEmpty: isErrorTitle(title) }) ?? '';
      useDialogStore.getState().show({ kind: 'alert', title, message: text, answer });
    }),
};

const buttonBase = 'rounded-md px-4 py-1.5 text-sm font-medium transition-colors focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring';

function DialogBody({ request }: { request: Request }) {
  const settle = useDialogStore((state) => state.settle);
  const [text, setText] = useState(request.kind === 'prompt' ? request.defaultText : '');
  const field = useRef<HTMLInputElement>(null);
  useEffect(() => field.current?.focus(), []);
  const message = request.kind === 'alert' ? request.message : request.options.message;
  const confirmLabel = (request.kind !== 'alert' && request.options.confirmLabel) || '确定';
  const cancelLabel = (request.kind === 'confirm' && request.options.cancelLabel) || '取消';
  const danger = request.kind === 'confirm' && request.options.danger;
  return (
    <>
      <Dialog.Title className="text-base font-semibold">{request.title}</Dialog.Title>
      <Dialog.Description asChild>
        <div className="mt-2 max-h-[50vh] overflow-y-auto whitespace-pre-wrap text-sm text-muted-foreground">{message}</div>
      </Dialog.Description>
      {request.kind === 'prompt' && (
        <input
          ref={field}
          data-testid="dialog-prompt-input"
          className="mt-3 w-full rounded-md border border-input bg-background px-3 py-2 text-sm outline-none focus:ring-2 focus:ring-ring"
          value={text}
          type={request.options.password ? 'password' : 'text'}
          autoComplete={request.options.password ? 'off' : undefined}
          placeholder={request.options.placeholder}
          onChange={(event) => setText(event.target.value)}
          onKeyDown={(event) => {
            if (event.key !== 'Enter' || event.nativeEvent.isComposing) return;
            // the same key press must not also confirm a dialog that opens right after this one
            event.preventDefault();
            settle(true, text);
          }}
        />
      )}
      <div className="mt-5 flex justify-end gap-2">
        {request.kind !== 'alert' && (
          <button type="button" className={`${buttonBase} border border-border hover:bg-accent`} onClick={() => settle(false)}>
            {cancelLabel}
          </button>
        )}
        <button
          type="button"
          className={`${buttonBase} ${danger ? 'bg-destructive text-destructive-foreground hover:opacity-90' : 'bg-primary text-primary-foreground hover:opacity-90'}`}
          onClick={() => settle(true, text)}
        >
          {confirmLabel}
        </button>
      </div>
    </>
  );
}

/** Always mounted by the root. */
export function DialogHost() {
  const request = useDialogStore((state) => state.request);
  const settle = useDialogStore((state) => state.settle);
  return (
    <Dialog.Root open={request !== null} onOpenChange={(open) => !open && settle(false)}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-[100] bg-black/40" />
        <Dialog.Content
          data-testid="dialog"
          className="fixed left-1/2 top-1/2 z-[101] w-[min(92vw,420px)] -translate-x-1/2 -translate-y-1/2 rounded-[var(--radius)] border border-border bg-popover p-5 text-popover-foreground shadow-xl"
        >
          {request && <DialogBody key={request.title + request.kind} request={request} />}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
