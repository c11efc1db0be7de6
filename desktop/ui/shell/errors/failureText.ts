import { mapErrorText } from './mapErrorText';
import { DEFAULT_FALLBACK_TEXT } from './texts';

const LEADING_STATUS = /^\s*\d{3}(?!\d)\s*/;
const HAN = /\p{Script=Han}/u;

function messageOf(error: unknown): string {
  if (typeof error === 'string') return error;
  const message = (error as { message?: unknown } | null)?.message;
  return typeof message === 'string' ? message : '';
}

/**
 * What a screen shows for a failed request: the server's message with a leading status cut, or the
 * caller's fallback when nothing is left. Texts meant for developers (the browser's "Load failed",
 * a router's "no route GET …", a bare status text) carry no Chinese and become the general text.
 */
export function failureText(error: unknown, fallback: string): string {
  const message = messageOf(error).replace(LEADING_STATUS, '').trim();
  if (!message) return fallback;
  const mapped = mapErrorText(message) ?? message;
  return HAN.test(mapped) ? mapped : DEFAULT_FALLBACK_TEXT;
}
