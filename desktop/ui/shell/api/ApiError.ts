/** A reply that should carry JSON and does not: the same readable text on every route. */
export const unreadableReplyText = (status: number): string => `网络错误(${status})`;

/** A failed device or market call: message "<status> <server message>". */
export class ApiError extends Error {
  readonly status: number;
  readonly serverMessage: string;
  readonly code?: string;
  readonly details?: unknown;

  constructor(status: number, serverMessage: string, code?: string, details?: unknown) {
    super(`${status} ${serverMessage}`);
    this.name = 'ApiError';
    this.status = status;
    this.serverMessage = serverMessage;
    this.code = code;
    this.details = details;
  }
}
