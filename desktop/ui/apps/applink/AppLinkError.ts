export const INVALID_REQUEST = 'APP_LINK_INVALID_REQUEST';
export const NOT_PARTICIPANT = 'APP_LINK_NOT_PARTICIPANT';

export class AppLinkError extends Error {
  readonly code: string;
  readonly type: string;
  readonly status: number;
  readonly detail: unknown;
  constructor(code: string, message: string, extra: { type?: string; status?: number; detail?: unknown } = {}) {
    super(message);
    this.name = 'AppLinkError';
    this.code = code;
    this.type = extra.type ?? 'app_link_error';
    this.status = extra.status ?? 400;
    this.detail = extra.detail;
  }
}

export const invalidRequest = (message: string) => new AppLinkError(INVALID_REQUEST, message);
