export const CANCELLED_TEXT = '请求已取消';
export const REQUEST_FAILED_TEXT = '请求失败';

/** A provider answered with a failing status; `body` is its text as received. */
export class ProviderHttpError extends Error {
  constructor(
    readonly status: number,
    readonly body: string,
  ) {
    super(`HTTP ${status}`);
    this.name = 'ProviderHttpError';
  }
}

const STATUS_TEXTS: Record<number, string> = {
  401: '鉴权失败，请检查 API Key、套餐权限或模型权限',
  403: '鉴权失败，请检查 API Key、套餐权限或模型权限',
  402: '余额不足，请前往充值中心',
  429: '请求被限流或余额不足，请稍后重试',
  404: '接口地址不存在（404），请检查 Base URL 和模型选择',
  502: '网关错误（502），接口服务暂时不可用，请稍后重试',
  503: '服务繁忙（503），请稍后重试',
};

export const statusText = (status: number): string =>
  STATUS_TEXTS[status] ?? `请求失败（HTTP ${status}），请检查 Base URL 和 API Key 是否正确`;

/** Keys echoed back by a provider never reach the screen or the logs. */
export function scrubSecrets(text: string): string {
  return text.replace(/Bearer\s+[^\s"',;]+/gi, 'Bearer ***').replace(/\bsk-[A-Za-z0-9_-]+/g, 'sk-***');
}

const nonEmpty = (value: unknown): string | undefined =>
  typeof value === 'string' && value.trim() ? value : undefined;

function objectText(value: Record<string, unknown>): string | undefined {
  const error = value.error;
  return (
    nonEmpty(value.msg) ??
    nonEmpty(value.message) ??
    nonEmpty(error) ??
    (error && typeof error === 'object' ? nonEmpty((error as { message?: unknown }).message) : undefined) ??
    nonEmpty(value.detail)
  );
}

/** The user text inside a provider's body: a JSON message, an HTML page's head, or the text itself. */
export function bodyText(text: string): string | undefined {
  const trimmed = text.trim();
  if (!trimmed) return undefined;
  try {
    const parsed: unknown = JSON.parse(trimmed);
    if (typeof parsed === 'string') return bodyText(parsed);
    if (parsed && typeof parsed === 'object') return objectText(parsed as Record<string, unknown>);
    return trimmed;
  } catch {
    if (/<[a-z!/][^>]*>/i.test(trimmed)) return `服务返回了 HTML 错误页面（${trimmed.slice(0, 80)}...）`;
    return trimmed;
  }
}

export const isAbort = (error: unknown): boolean =>
  error instanceof DOMException ? error.name === 'AbortError' || error.name === 'TimeoutError' : (error as Error)?.name === 'AbortError';

function unscrubbedText(error: unknown, fallback: string): string {
  if (isAbort(error)) return CANCELLED_TEXT;
  if (error instanceof ProviderHttpError) return bodyText(error.body) ?? statusText(error.status);
  const message = error instanceof Error ? error.message : typeof error === 'string' ? error : '';
  return bodyText(message) ?? fallback;
}

/** The text a user sees for a failed provider call. */
export function providerErrorText(error: unknown, fallback = REQUEST_FAILED_TEXT): string {
  return scrubSecrets(unscrubbedText(error, fallback));
}

const VIDEO_STATUS_TEXTS: Record<number, string> = {
  401: STATUS_TEXTS[401],
  403: STATUS_TEXTS[403],
  402: STATUS_TEXTS[402],
  429: STATUS_TEXTS[429],
};

/** The text a user sees for a failed video call; other statuses name the step that failed. */
export function videoErrorText(error: unknown, fallback: string): string {
  if (isAbort(error)) return CANCELLED_TEXT;
  if (error instanceof ProviderHttpError) {
    return scrubSecrets(bodyText(error.body) ?? VIDEO_STATUS_TEXTS[error.status] ?? `${fallback}（${error.status}）`);
  }
  return providerErrorText(error, fallback);
}
