// Messages not yet stored on the device, kept in local storage so a reload or another window of
// the same scope still shows them.
import { sentAttachment } from './attachments';
import { QUOTA_LOST, QUOTA_TRIMMED } from './texts';
import { readJson, type KeyValueStorage } from './storageSlot';
import { isRecord, type ChatMessage } from './types';

export const PENDING_KEY = 'agent.chat.pendingMessages';

export interface PendingRecord extends ChatMessage {
  topicId: string;
  threadId: string;
  scope: string;
  persistStatus: 'saving' | 'failed';
}

function readRecords(storage: KeyValueStorage): PendingRecord[] {
  const list = readJson(storage, PENDING_KEY);
  if (!Array.isArray(list)) return [];
  return list.filter((r): r is PendingRecord => isRecord(r) && typeof r.id === 'string' && r.id !== '' && typeof r.topicId === 'string' && r.topicId !== '');
}

/** What is kept of a message: never an attachment's data URL. */
export function storedForm(record: PendingRecord): PendingRecord {
  return record.attachments?.length ? { ...record, attachments: record.attachments.map(sentAttachment) } : record;
}

export class PendingStore {
  private chain: Promise<void> = Promise.resolve();

  constructor(
    private readonly storage: KeyValueStorage,
    private readonly warn: (text: string) => void = (text) => console.warn(text),
  ) {}

  read(): PendingRecord[] {
    return readRecords(this.storage);
  }

  forScope(scope: string): PendingRecord[] {
    return this.read().filter((r) => r.scope === scope);
  }

  find(id: string): PendingRecord | undefined {
    return this.read().find((r) => r.id === id);
  }

  upsert(record: PendingRecord): Promise<void> {
    return this.write((list) => {
      const stored = storedForm(record);
      const at = list.findIndex((r) => r.id === record.id);
      if (at >= 0) list[at] = stored;
      else list.push(stored);
      return list;
    });
  }

  remove(id: string): Promise<void> {
    return this.write((list) => list.filter((r) => r.id !== id));
  }

  /** Waits for every write queued so far (tests and teardown). */
  settled(): Promise<void> {
    return this.chain;
  }

  // Each write re-reads the stored list just before writing, so another window's records survive.
  private write(change: (list: PendingRecord[]) => PendingRecord[]): Promise<void> {
    this.chain = this.chain.then(() => this.apply(change(readRecords(this.storage))));
    return this.chain;
  }

  private apply(list: PendingRecord[]): void {
    if (!list.length) {
      this.storage.removeItem(PENDING_KEY);
      return;
    }
    if (this.trySet(list)) return;
    if (list.length > 1) {
      const newest = [...list].sort((a, b) => (a.createdAt < b.createdAt ? -1 : a.createdAt > b.createdAt ? 1 : 0)).slice(-Math.max(1, Math.floor(list.length / 2)));
      this.warn(QUOTA_TRIMMED);
      if (this.trySet(newest)) return;
    }
    this.warn(QUOTA_LOST);
  }

  private trySet(list: PendingRecord[]): boolean {
    try {
      this.storage.setItem(PENDING_KEY, JSON.stringify(list));
      return true;
    } catch {
      return false;
    }
  }
}
