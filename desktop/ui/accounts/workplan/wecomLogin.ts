import { api, appTokenCache } from '../../shell/api';

export const QR_FAILED_TEXT = '二维码生成失败，请稍后重试。';
export const POLL_FAILED_TEXT = '扫码状态获取失败，请稍后重试。';

export interface LoginSession {
  ticket: string;
  authorize_url: string;
}

export interface LoginResult {
  token: string;
  enterprise_id: string;
}

/** Replies may come wrapped as {code, msg, data}; a numeric non-zero code is a failure. */
export function unwrapReply(reply: unknown): unknown {
  if (typeof reply !== 'object' || reply === null || !('code' in reply)) return reply;
  const { code, msg, data } = reply as { code?: unknown; msg?: unknown; data?: unknown };
  if (typeof code === 'number' && code !== 0) throw new Error(typeof msg === 'string' && msg ? msg : '请求失败');
  return data;
}

const text = (value: unknown): string => (typeof value === 'string' ? value : value === undefined || value === null ? '' : String(value));

const tokens = () => appTokenCache((appId) => api.mintAppToken(appId));

async function proxy(appId: string, method: string, path: string, body?: unknown): Promise<unknown> {
  const { token } = await tokens().get(appId);
  return unwrapReply(await api.appProxyCall(appId, method, path, body, token));
}

export async function startLogin(appId: string, bindingCode: string): Promise<LoginSession> {
  const reply = (await proxy(appId, 'POST', '/api/user/wecom/login/session', { binding_code: bindingCode })) as Record<string, unknown> | null;
  const session = { ticket: text(reply?.ticket), authorize_url: text(reply?.authorize_url) };
  if (!session.ticket && !session.authorize_url) throw new Error(QR_FAILED_TEXT);
  return session;
}

export type PollOutcome = { kind: 'ok'; result: LoginResult } | { kind: 'expired' } | { kind: 'pending' };

export async function pollLogin(appId: string, ticket: string): Promise<PollOutcome> {
  const reply = (await proxy(appId, 'GET', `/api/user/wecom/login/poll?ticket=${encodeURIComponent(ticket)}`)) as Record<string, unknown> | null;
  const status = reply?.status;
  if (status === undefined || status === null || status === '') throw new Error(POLL_FAILED_TEXT);
  if (status === 'ok' && reply?.token && reply?.enterprise_id !== undefined && reply?.enterprise_id !== null) {
    return { kind: 'ok', result: { token: text(reply.token), enterprise_id: text(reply.enterprise_id) } };
  }
  if (status === 'expired') return { kind: 'expired' };
  return { kind: 'pending' };
}
