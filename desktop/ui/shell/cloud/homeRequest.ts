import { brandCode, homeBase, HOME_BASE_SETTING } from '../session/buildSettings';
import { parseJsonText } from '../device/failure';

/** A Home reply whose envelope `code` was not 0. */
export class HomeError extends Error {
  readonly status: number;
  readonly code: unknown;
  readonly data: unknown;
  readonly errorCode?: string;

  constructor(message: string, status: number, code: unknown, data: unknown) {
    super(message);
    this.name = 'HomeError';
    this.status = status;
    this.code = code;
    this.data = data;
    const errorCode = (data as { error_code?: unknown } | null)?.error_code;
    if (typeof errorCode === 'string') this.errorCode = errorCode;
  }
}

export interface HomeRequestOptions {
  method?: string;
  body?: unknown;
  token?: string;
  headers?: Record<string, string>;
  signal?: AbortSignal;
}

export function missingHomeBaseText(): string {
  return `未配置 Home 地址(${HOME_BASE_SETTING})`;
}

/** Home base + path + the brand code query key. */
export function homeUrl(path: string): string {
  return `${homeBase()}${path}${path.includes('?') ? '&' : '?'}code=${encodeURIComponent(brandCode())}`;
}

/**
 * One call to the Home account service. The envelope decides success: {code: 0} gives `data`
 * whatever the HTTP status, any other code fails with the service's `msg`.
 */
export async function homeRequest<T = unknown>(path: string, options: HomeRequestOptions = {}): Promise<T> {
  if (!homeBase()) throw new Error(missingHomeBaseText());
  const headers: Record<string, string> = { 'Content-Type': 'application/json', ...options.headers };
  if (options.token) headers.Authorization = `Bearer ${options.token}`;
  const reply = await fetch(homeUrl(path), {
    method: options.method ?? 'GET',
    headers,
    body: options.body === undefined ? undefined : JSON.stringify(options.body),
    signal: options.signal,
  });
  const envelope = parseJsonText(await reply.text()) as { code?: unknown; msg?: unknown; data?: unknown } | undefined;
  if (typeof envelope !== 'object' || envelope === null) {
    throw new HomeError(`网络错误(${reply.status})`, reply.status, undefined, undefined);
  }
  if (envelope.code === 0) return envelope.data as T;
  const message = typeof envelope.msg === 'string' && envelope.msg ? envelope.msg : `请求失败(${reply.status})`;
  throw new HomeError(message, reply.status, envelope.code, envelope.data);
}
