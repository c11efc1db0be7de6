import { ApiError } from '../shell/api';

/** The readable part of a failure: a device's own message, else the error's. */
export function errorText(error: unknown): string {
  if (error instanceof ApiError) return error.serverMessage || error.message;
  if (error instanceof Error) return error.message;
  return typeof error === 'string' ? error : '';
}
