// Rewrites one group's member list in the device's `groups` setting. The page re-reads the setting
// right before each write and changes only that entry's `members`, so other windows' edits, the
// entry's other keys and every other group survive. Writes of one page run one after another.
export type Groups = Record<string, Record<string, unknown>>;

export class UnreadableGroups extends Error {
  constructor() {
    super('群组设置读取失败，请稍后重试。');
  }
}

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null && !Array.isArray(value);

/** The `groups` value out of a settings answer: a list of {key, value} or a key → value object. */
function rawGroups(settings: unknown): { present: boolean; value?: unknown } {
  if (Array.isArray(settings)) {
    const row = settings.find((r) => isObject(r) && r.key === 'groups') as { value?: unknown } | undefined;
    return row ? { present: true, value: row.value } : { present: false };
  }
  if (isObject(settings) && Array.isArray(settings.settings)) return rawGroups(settings.settings);
  if (isObject(settings) && 'groups' in settings) return { present: true, value: settings.groups };
  if (isObject(settings)) return { present: false };
  throw new UnreadableGroups();
}

/** Only an absent key counts as "no groups"; anything unreadable refuses the write. */
export function readGroups(settings: unknown): Groups {
  const { present, value } = rawGroups(settings);
  if (!present || value === undefined || value === null) return {};
  let parsed = value;
  if (typeof value === 'string') {
    try {
      parsed = JSON.parse(value);
    } catch {
      throw new UnreadableGroups();
    }
  }
  if (!isObject(parsed)) throw new UnreadableGroups();
  return parsed as Groups;
}

export type MemberChange = { add: string } | { remove: string };

export function changedMembers(current: unknown, change: MemberChange): string[] {
  const ids = Array.isArray(current) ? current.filter((id): id is string => typeof id === 'string') : [];
  if ('add' in change) return ids.includes(change.add) ? ids : [...ids, change.add];
  return ids.filter((id) => id !== change.remove);
}

/** The whole `groups` value with only this session's `members` changed. */
export function rewriteGroups(groups: Groups, sessionId: string, change: MemberChange): Groups {
  const entry = isObject(groups[sessionId]) ? groups[sessionId] : {};
  return { ...groups, [sessionId]: { ...entry, members: changedMembers(entry.members, change) } };
}

export interface GroupSettingPorts {
  read(): Promise<unknown>;
  write(groups: Groups): Promise<unknown>;
}

/** One page's group edits in order: each reads after the previous write settled. */
export function createGroupEditor(ports: GroupSettingPorts) {
  let tail: Promise<unknown> = Promise.resolve();
  return (sessionId: string, change: MemberChange): Promise<void> => {
    const edit = tail.then(async () => {
      const groups = readGroups(await ports.read());
      await ports.write(rewriteGroups(groups, sessionId, change));
    });
    tail = edit.catch(() => {});
    return edit;
  };
}
