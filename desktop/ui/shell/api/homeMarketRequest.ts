import { missingHomeBaseText } from '../cloud/homeRequest';
import { parseJsonText } from '../device/failure';
import { homeBase } from '../session/buildSettings';
import { getHomeToken } from '../session/tokens';
import { ApiError, unreadableReplyText } from './ApiError';

export interface MarketReply<T = unknown> {
  data: T | null;
  success: boolean;
  message: string;
}

const nonBlank = (value: unknown): value is string => typeof value === 'string' && value.trim() !== '';

/** A market call on the Home service; `/api/market…` paths are served under `/api/v1/market…`. */
export async function homeMarketRequest<T = unknown>(method: string, path: string, body?: unknown): Promise<MarketReply<T>> {
  const base = homeBase();
  if (!base) throw new Error(missingHomeBaseText());
  const rewritten = path.startsWith('/api/market') ? `/api/v1/market${path.slice('/api/market'.length)}` : path;
  const headers: Record<string, string> = {};
  const token = getHomeToken();
  if (token) headers.Authorization = `Bearer ${token}`;
  if (body !== undefined) headers['Content-Type'] = 'application/json';
  const reply = await fetch(`${base}${rewritten}`, {
    method,
    headers,
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const parsed = parseJsonText(await reply.text()) as { code?: unknown; msg?: unknown; message?: unknown; data?: unknown } | undefined;
  if (!reply.ok) {
    const message = nonBlank(parsed?.msg) ? parsed.msg : nonBlank(parsed?.message) ? parsed.message : reply.statusText;
    throw new ApiError(reply.status, message);
  }
  if (typeof parsed !== 'object' || parsed === null) throw new ApiError(reply.status, unreadableReplyText(reply.status));
  return {
    data: (parsed.data ?? null) as T | null,
    success: parsed.code === 0,
    message: typeof parsed.msg === 'string' ? parsed.msg : '',
  };
}
