// The user card's name and badge letters.

export interface NamedUser {
  display_name?: string;
  username?: string;
}

export const userDisplayName = (user: NamedUser | null | undefined): string =>
  user?.display_name?.trim() || user?.username?.trim() || '未登录';

/** Up to two letters, digits or CJK characters of the name, upper-cased; "U" when there are none. */
export function badgeLetters(name: string): string {
  const letters = Array.from(name).filter((c) => /[\p{L}\p{N}]/u.test(c) && (/[A-Za-z0-9]/.test(c) || /\p{Script=Han}/u.test(c)));
  return letters.slice(0, 2).join('').toUpperCase() || 'U';
}

/** Numbers with thousands separators; "—" when missing. */
export const statText = (value: unknown): string =>
  typeof value === 'number' && Number.isFinite(value) ? value.toLocaleString('en-US') : '—';

/** The device's update check reports an update. */
export function deviceHasUpdate(reply: unknown): boolean {
  const record = reply as { has_update?: unknown; components?: { has_update?: unknown }[] } | null;
  if (record?.has_update !== true) return false;
  const components = Array.isArray(record.components) ? record.components : [];
  return components.length === 0 || components.some((c) => c?.has_update === true);
}
