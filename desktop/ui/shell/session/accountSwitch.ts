// Areas that hold per-account state (canvas store, platform models, app tokens) register here and
// are told when the signed-in device user changes.

export type AccountSwitchListener = (userId: string) => void;

const listeners = new Set<AccountSwitchListener>();
let lastUserId: string | null = null;

export function onAccountSwitch(listener: AccountSwitchListener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** Called with the device user's id on every session change; tells listeners when it differs. */
export function noteDeviceUser(id: string | number | null | undefined): void {
  if (id === null || id === undefined || id === '') return;
  const userId = String(id);
  if (userId === lastUserId) return;
  lastUserId = userId;
  for (const listener of [...listeners]) {
    try {
      listener(userId);
    } catch {
      // one area's reset must not stop the others
    }
  }
}

export function forgetDeviceUserForTests(): void {
  lastUserId = null;
}
