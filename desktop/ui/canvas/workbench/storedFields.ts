// Reading fields of records kept on the device, which may be older, partial or not records at all.

export type Loose = Record<string, unknown>;

export const looseRecord = (value: unknown): Loose | null => (value && typeof value === 'object' && !Array.isArray(value) ? (value as Loose) : null);
export const text = (value: unknown): string => (typeof value === 'string' ? value : typeof value === 'number' ? String(value) : '');
export const count = (value: unknown): number | undefined => (typeof value === 'number' && Number.isFinite(value) && value >= 0 ? value : undefined);
export const list = <T>(value: unknown): T[] => (Array.isArray(value) ? value.filter((item): item is T => !!item && typeof item === 'object') : []);

/** The address to show an item by: its own, else one made from its storage key. */
export const shownBy =
  <K extends string>(field: K, displayUrl: (storageKey: string) => string) =>
  <T extends { [F in K]?: string } & { storageKey?: string }>(item: T): T => ({ ...item, [field]: item[field] || (item.storageKey ? displayUrl(item.storageKey) : '') });

/** A stored copy without the address of anything the device keeps under a storage key. */
export const leanBy =
  <K extends string>(field: K) =>
  <T extends { [F in K]?: string } & { storageKey?: string }>(item: T): T => (item.storageKey ? { ...item, [field]: '' } : item);
