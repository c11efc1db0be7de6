// Coalesced saving of the open page. The page id and texts are bound when a save is armed, so a
// timer never sends one page's text to another; a pending save is flushed (never dropped) on a
// page switch, a reopen and when the screen is left.

export interface PageTexts {
  pageId: string;
  title: string;
  content: string;
}

export type SaveState = 'idle' | 'saving' | 'saved';

export interface AutoSaverOptions {
  delayMs: number;
  send(texts: PageTexts): Promise<unknown>;
  onState(pageId: string, state: SaveState): void;
}

export interface AutoSaver {
  /** The latest texts of a page; restarts the timer. */
  change(texts: PageTexts): void;
  /** Sends a pending save at once; resolves when it settled. */
  flush(): Promise<void>;
}

export function createAutoSaver({ delayMs, send, onState }: AutoSaverOptions): AutoSaver {
  let pending: PageTexts | null = null;
  let timer: ReturnType<typeof setTimeout> | null = null;

  async function fire(): Promise<void> {
    if (timer) clearTimeout(timer);
    timer = null;
    const texts = pending;
    pending = null;
    if (!texts) return;
    try {
      await send(texts);
      onState(texts.pageId, 'saved');
    } catch {
      onState(texts.pageId, 'idle');
    }
  }

  return {
    change(texts) {
      if (pending && pending.pageId !== texts.pageId) void fire();
      pending = { ...texts };
      onState(texts.pageId, 'saving');
      if (timer) clearTimeout(timer);
      timer = setTimeout(() => void fire(), delayMs);
    },
    flush: fire,
  };
}
