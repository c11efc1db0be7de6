// A card sends at most one chat message: only a `send_message` action with text, only while
// interactive, guarded synchronously; a refused or failed send makes it pressable again.

export type SendOutcome = boolean | void;
export type CardSend = (text: string) => SendOutcome | Promise<SendOutcome>;

export interface SendState {
  phase: 'idle' | 'sending' | 'sent';
  pressedId: string | null;
}

export const IDLE: SendState = { phase: 'idle', pressedId: null };

/** The trimmed text of a `send_message` action, else null. */
export function resolveSendText(action: { name?: unknown; context?: unknown }): string | null {
  if (action.name !== 'send_message') return null;
  const text = (action.context as Record<string, unknown> | undefined)?.text;
  return typeof text === 'string' && text.trim() ? text.trim() : null;
}

export interface SendGate {
  handle(action: { name?: unknown; context?: unknown; sourceComponentId?: unknown }): Promise<void>;
}

export function sendGate(read: () => { interactive: boolean; send?: CardSend }, update: (state: SendState) => void): SendGate {
  let state = IDLE;
  const set = (next: SendState) => {
    state = next;
    update(next);
  };
  return {
    async handle(action) {
      const text = resolveSendText(action);
      const { interactive, send } = read();
      if (!text || !interactive || !send || state.phase !== 'idle') return;
      set({ phase: 'sending', pressedId: typeof action.sourceComponentId === 'string' ? action.sourceComponentId : null });
      let sent: SendOutcome;
      try {
        sent = await send(text);
      } catch {
        sent = false;
      }
      set(sent === false ? IDLE : { ...state, phase: 'sent' });
    },
  };
}
