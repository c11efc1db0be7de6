// Permanent uninstalls that were confirmed but not seen to finish, kept per device and user so
// the row can offer a retry after a restart.

export const PENDING_UNINSTALL_KEY = 'apps.pendingPermanentUninstall.v1';

type Marks = Record<string, string[]>;

export interface StorageLike {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

/** The scope text of a device (its id, else its base) and a user; null when either is missing. */
export function uninstallScope(deviceIdOrBase: string, userId: unknown): string | null {
  const device = deviceIdOrBase.trim();
  const user = userId === undefined || userId === null ? '' : String(userId);
  return device && user ? JSON.stringify([device, user]) : null;
}

function cleanList(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  const ids = value.filter((id): id is string => typeof id === 'string' && id !== '');
  return [...new Set(ids)].sort();
}

export class PendingUninstallStore {
  constructor(
    private readonly storage: StorageLike,
    private readonly scope: string | null,
  ) {}

  private read(): Marks {
    try {
      const parsed = JSON.parse(this.storage.getItem(PENDING_UNINSTALL_KEY) ?? '{}') as unknown;
      if (typeof parsed !== 'object' || parsed === null || Array.isArray(parsed)) return {};
      const marks: Marks = {};
      for (const [scope, ids] of Object.entries(parsed)) {
        const list = cleanList(ids);
        if (list.length) marks[scope] = list;
      }
      return marks;
    } catch {
      return {};
    }
  }

  private write(marks: Marks): void {
    try {
      this.storage.setItem(PENDING_UNINSTALL_KEY, JSON.stringify(marks));
    } catch {
      // a full or blocked storage only costs the retry label after a restart
    }
  }

  list(): string[] {
    return this.scope ? (this.read()[this.scope] ?? []) : [];
  }

  has(appId: string): boolean {
    return this.list().includes(appId);
  }

  add(appId: string): void {
    if (!this.scope) return;
    const marks = this.read();
    marks[this.scope] = cleanList([...(marks[this.scope] ?? []), appId]);
    this.write(marks);
  }

  remove(appId: string): void {
    if (!this.scope) return;
    const marks = this.read();
    const rest = (marks[this.scope] ?? []).filter((id) => id !== appId);
    if (rest.length) marks[this.scope] = rest;
    else delete marks[this.scope];
    this.write(marks);
  }
}

/** After a failed uninstall: only a first attempt the device refused outright is forgotten. */
export function keepsPendingAfterFailure(wasPending: boolean, status: unknown): boolean {
  return wasPending || (status !== 400 && status !== 409);
}
