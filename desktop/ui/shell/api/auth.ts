import { connection } from '../session/connection';
import { getDeviceToken, getHubToken, setDeviceToken } from '../session/tokens';

export const getAuthToken = (): string => getDeviceToken();
export const setAuthToken = (token: string | null | undefined): void => setDeviceToken(token);

/** Device credentials: the device token when held; in relay mode also the hub token (sent even when empty). */
export function authHeader(): Record<string, string> {
  const headers: Record<string, string> = {};
  const token = getDeviceToken();
  if (token) headers.Authorization = `Bearer ${token}`;
  if (connection.isRelay()) headers['X-MC-Token'] = getHubToken();
  return headers;
}

type RecoveryHandler = () => Promise<boolean>;
type RelayAuthLostHandler = () => void;

let recoveryHandler: RecoveryHandler | null = null;
let relayAuthLostHandler: RelayAuthLostHandler | null = null;

export function setTokenRecoveryHandler(handler: RecoveryHandler | null): void {
  recoveryHandler = handler;
}

export function setRelayAuthLostHandler(handler: RelayAuthLostHandler | null): void {
  relayAuthLostHandler = handler;
}

export const tokenRecoveryHandler = (): RecoveryHandler | null => recoveryHandler;

export function notifyRelayAuthLost(): void {
  relayAuthLostHandler?.();
}
