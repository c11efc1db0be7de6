import { ApiError } from '../shell/api';

/** The error form both app roads answer with: the frame bridge and the AppLink host. */
export interface ErrorShape {
  message: string;
  code: string;
  type: string;
  status: number;
  detail: unknown;
}

const textOr = (value: unknown, fallback = ''): string => (typeof value === 'string' ? value : fallback);

/** A device error contributes its server message, code, status and details; others their own fields. */
export function errorShape(error: unknown): ErrorShape {
  if (error instanceof ApiError) {
    return {
      message: error.serverMessage || error.message,
      code: textOr(error.code),
      type: '',
      status: error.status,
      detail: error.details,
    };
  }
  if (error && typeof error === 'object') {
    const fields = error as Record<string, unknown>;
    const message = textOr(fields.serverMessage) || textOr(fields.message) || String(error);
    return {
      message,
      code: textOr(fields.code),
      type: textOr(fields.type),
      status: typeof fields.status === 'number' ? fields.status : 0,
      detail: fields.detail ?? fields.details,
    };
  }
  return { message: String(error), code: '', type: '', status: 0, detail: undefined };
}
