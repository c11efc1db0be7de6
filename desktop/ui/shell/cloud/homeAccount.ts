import { homeRequest } from './homeRequest';

/** A device of the cloud account, as the Home service lists it. */
export interface CloudDevice {
  device_id: string;
  name: string;
  address: string;
  /** Reachable through the hub relay; absent when the service does not say. */
  tunnel?: boolean;
  online: boolean;
}

interface TokenReply {
  token?: string;
}

const post = <T>(path: string, body: unknown, extra: { token?: string; headers?: Record<string, string> } = {}) =>
  homeRequest<T>(path, { method: 'POST', body, ...extra });

export const loginWithPassword = (phone: string, password: string) =>
  post<TokenReply>('/api/v1/auth/login/password', { phone, password });

export const loginWithSms = (phone: string, code: string) => post<TokenReply>('/api/v1/auth/login/sms', { phone, code });

export const sendSmsCode = (phone: string, scene?: 'register') =>
  post<unknown>(`/api/v1/auth/sms/send${scene ? `?scene=${scene}` : ''}`, { phone });

export const registerAccount = (phone: string, password: string, code: string, registerCode: string) =>
  post<TokenReply>('/api/v1/auth/register', { phone, password, code, register_code: registerCode });

export const sendPasswordResetCode = (phone: string) => post<unknown>('/api/v1/auth/password-reset/sms/send', { phone });

export async function verifyPasswordResetCode(phone: string, code: string): Promise<string> {
  const data = await post<{ reset_token?: string }>('/api/v1/auth/password-reset/sms/verify', { phone, code });
  return data?.reset_token ?? '';
}

export const resetPassword = (phone: string, resetToken: string, newPassword: string, idempotencyKey: string) =>
  post<unknown>(
    '/api/v1/auth/password-reset',
    { phone, reset_token: resetToken, new_password: newPassword },
    { headers: { 'Idempotency-Key': idempotencyKey } },
  );

/** The Home user id, or 0 when the reply names none. */
export async function fetchCloudUserId(token: string): Promise<number> {
  const data = await homeRequest<{ user?: { id?: unknown } }>('/api/v1/user/detail', { token });
  const id = Number(data?.user?.id);
  return Number.isFinite(id) ? id : 0;
}

/** A fresh Home token, or "" when the reply carries none. */
export async function refreshHomeToken(token: string): Promise<string> {
  const data = await homeRequest<TokenReply>('/api/v1/auth/refresh', { token });
  return typeof data?.token === 'string' ? data.token : '';
}

export async function fetchCloudDevices(token: string): Promise<CloudDevice[]> {
  const data = await homeRequest<unknown>('/api/v1/device/my', { token });
  return Array.isArray(data) ? data.map(toCloudDevice) : [];
}

function toCloudDevice(raw: Record<string, unknown>): CloudDevice {
  return {
    device_id: String(raw?.device_id ?? ''),
    name: typeof raw?.name === 'string' ? raw.name : '',
    address: typeof raw?.address === 'string' ? raw.address : '',
    ...(typeof raw?.tunnel === 'boolean' ? { tunnel: raw.tunnel } : {}),
    online: raw?.online === true,
  };
}
