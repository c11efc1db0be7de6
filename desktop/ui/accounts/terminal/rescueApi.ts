import { hubRequest } from '../../shell/cloud';
import { hubBase } from '../../shell/session';

export const RESCUE_TIMEOUT_MS = 10000;

export interface RescueStatus {
  has_password: boolean;
  cross_account: boolean;
}

const mgmtPath = (deviceId: string, rest: string) => `/api/rescue/${encodeURIComponent(deviceId)}/mgmt/${rest}`;

/** Every management call names its device: a blank id would ask the hub about no device at all. */
async function call<T>(hubToken: string, deviceId: string, rest: string, method: string, body?: unknown): Promise<T> {
  if (!deviceId.trim()) throw new Error('rescue call without a device id');
  const headers: Record<string, string> = { 'X-MC-Token': hubToken };
  if (body !== undefined) headers['Content-Type'] = 'application/json';
  return hubRequest<T>(
    mgmtPath(deviceId, rest),
    { method, headers, body: body === undefined ? undefined : JSON.stringify(body) },
    RESCUE_TIMEOUT_MS,
  );
}

export async function fetchRescueStatus(hubToken: string, deviceId: string): Promise<RescueStatus> {
  const reply = await call<Partial<RescueStatus> | undefined>(hubToken, deviceId, 'status', 'GET');
  return { has_password: reply?.has_password === true, cross_account: reply?.cross_account === true };
}

export const setRescuePassword = (hubToken: string, deviceId: string, password: string) =>
  call<unknown>(hubToken, deviceId, 'password', 'POST', { password });

export const clearRescuePassword = (hubToken: string, deviceId: string) => call<unknown>(hubToken, deviceId, 'password', 'DELETE');

export const setCrossAccount = (hubToken: string, deviceId: string, enabled: boolean) =>
  call<unknown>(hubToken, deviceId, 'cross-account', 'POST', { enabled });

/** The hub's terminal socket for a device: the hub base with http turned into ws. */
export function terminalSocketUrl(deviceId: string, hubToken: string): string {
  const base = hubBase().replace(/^http/i, 'ws');
  return `${base}/api/rescue/${encodeURIComponent(deviceId)}/terminal/ws?mc=${encodeURIComponent(hubToken)}`;
}

const LOOPBACK_HOST = /^(localhost|127(\.\d{1,3}){3}|\[::1\])$/i;

/** A socket address over which a password may travel: wss:, or ws: to this machine only. */
export function mayCarryPassword(socketUrl: string): boolean {
  try {
    const url = new URL(socketUrl);
    return url.protocol === 'wss:' || (url.protocol === 'ws:' && LOOPBACK_HOST.test(url.hostname));
  } catch {
    return false;
  }
}
