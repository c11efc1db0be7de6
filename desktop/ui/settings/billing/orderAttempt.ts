// The recharge page's memory of one order attempt: its client order number survives the failures
// after which the service may still have the order, so a retry never pays twice.
import { HomeError } from '../../shell/cloud/homeRequest';

export interface OrderAttempt {
  amount: number;
  clientOrderNo: string;
  rejects: number;
}

const ALPHABET = '0123456789abcdefghijklmnopqrstuvwxyz';
export const MAX_REJECTS = 3;

/** Characters of 0-9a-z from the secure random source; bytes of 252 and up are drawn again (no modulo bias). */
export function randomId(length: number, random: (bytes: Uint8Array) => void = (b) => crypto.getRandomValues(b)): string {
  let out = '';
  const limit = 256 - (256 % ALPHABET.length);
  while (out.length < length) {
    const bytes = new Uint8Array(length * 2);
    random(bytes);
    for (const byte of bytes) if (byte < limit && out.length < length) out += ALPHABET[byte % ALPHABET.length];
  }
  return out;
}

export function newClientOrderNo(now = Date.now(), random?: (bytes: Uint8Array) => void): string {
  return `po${now.toString(36).padStart(10, '0')}${randomId(12, random)}`;
}

export const newAttempt = (amount: number, now?: number): OrderAttempt => ({ amount, clientOrderNo: newClientOrderNo(now), rejects: 0 });

const DROP_CODES = ['order_pending_review', 'order_closed', 'order_invalid'];

/** The attempt to remember after a failed create: the same one, one with a reject more, or none. */
export function attemptAfterFailure(attempt: OrderAttempt, error: unknown): OrderAttempt | null {
  if (!(error instanceof HomeError)) return attempt;
  if (error.errorCode && DROP_CODES.includes(error.errorCode)) return null;
  const business = error.status >= 200 && error.status < 300;
  if (!business || error.errorCode === 'order_busy') return attempt;
  const rejects = attempt.rejects + 1;
  return rejects >= MAX_REJECTS ? null : { ...attempt, rejects };
}
