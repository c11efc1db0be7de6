// Who a conversation belongs to, and the keys built from it.

export interface IdentityParts {
  userId: string;
  deviceId: string;
  base: string;
}

export const identityKey = (p: IdentityParts): string => `${p.userId}:${p.deviceId}${p.base ? `:${p.base}` : ''}`;
export const conversationKey = (topicId: string, threadId: string | undefined): string => `${topicId}:${threadId ?? ''}`;
export const scopedKey = (identity: string, topicId: string, threadId: string | undefined): string =>
  `${identity}:${conversationKey(topicId, threadId)}`;

/** The check every await is followed by: the same signed-in identity, and one that is known. */
export function makeStillCurrent(read: () => IdentityParts): (expected: string) => boolean {
  return (expected) => {
    const now = read();
    return now.userId !== '' && identityKey(now) === expected;
  };
}

/** A random UUID, or random base-36 text where UUIDs are unavailable. */
export function newId(): string {
  const c = globalThis.crypto as Crypto | undefined;
  if (typeof c?.randomUUID === 'function') return c.randomUUID();
  return Math.random().toString(36).slice(2) + Math.random().toString(36).slice(2);
}
