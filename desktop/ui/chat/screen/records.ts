// Device lists arrive bare or wrapped under a key; anything that is not a list of records with an
// id reads as empty rather than breaking the screen.
export function recordList<T extends { id: string }>(value: unknown, key: string): T[] {
  const list = Array.isArray(value) ? value : (value as Record<string, unknown> | null | undefined)?.[key];
  if (!Array.isArray(list)) return [];
  return list.filter((item): item is T => typeof item === 'object' && item !== null && typeof (item as T).id === 'string' && (item as T).id !== '');
}

export function groupSettings(value: unknown): Record<string, { members?: unknown; moderator?: { enabled?: boolean; model?: string } }> {
  const groups = (value as { groups?: unknown } | null | undefined)?.groups;
  return typeof groups === 'object' && groups !== null && !Array.isArray(groups) ? (groups as Record<string, { members?: unknown }>) : {};
}
