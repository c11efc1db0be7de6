import { mapErrorText } from '../../shell/errors';

/** The text a failed call shows: its message in the user's words, else the fallback. */
export function failureMessage(error: unknown, fallback: string): string {
  const message = error instanceof Error ? error.message : typeof error === 'string' ? error : '';
  return mapErrorText(message) || fallback;
}
