// Local storage in memory; writes above `limit` characters throw as a full quota does.
import type { KeyValueStorage } from '../storageSlot';

export class MemoryStorage implements KeyValueStorage {
  readonly items = new Map<string, string>();
  limit = Infinity;

  getItem(key: string): string | null {
    return this.items.get(key) ?? null;
  }

  setItem(key: string, value: string): void {
    if (value.length > this.limit) throw new DOMException('quota', 'QuotaExceededError');
    this.items.set(key, value);
  }

  removeItem(key: string): void {
    this.items.delete(key);
  }
}
