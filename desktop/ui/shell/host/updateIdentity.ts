import { readStored, writeStored } from '../session/storage';
import { useSessionStore } from '../session/sessionStore';

export const INSTALL_ID_KEY = 'qm.installId';
export const UPDATE_CHANNEL_KEY = 'qm.updateChannel';

function newInstallId(): string {
  if (typeof crypto !== 'undefined' && typeof crypto.randomUUID === 'function') return crypto.randomUUID();
  const random = Array.from({ length: 8 }, () => Math.floor(Math.random() * 36).toString(36)).join('');
  return `${Date.now().toString(36)}-${random}`;
}

/** This installation's id, created once; none when storage does not keep it. */
export function installId(): string | undefined {
  const stored = readStored(INSTALL_ID_KEY);
  if (stored) return stored;
  const created = newInstallId();
  writeStored(INSTALL_ID_KEY, created);
  return readStored(INSTALL_ID_KEY) === created ? created : undefined;
}

export interface UpdateIdentity {
  installId?: string;
  accountId?: string;
  channel?: string;
}

/** The identity sent with update commands; keys without a value are left out. */
export function updateIdentity(): UpdateIdentity {
  const identity: UpdateIdentity = {};
  const id = installId();
  if (id) identity.installId = id;
  const { status, user } = useSessionStore.getState();
  if (status === 'authed' && user?.id !== undefined && user?.id !== null && user.id !== '') {
    identity.accountId = String(user.id);
  }
  if (readStored(UPDATE_CHANNEL_KEY) === 'beta') identity.channel = 'beta';
  return identity;
}
