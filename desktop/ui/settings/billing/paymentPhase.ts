// Where a polled payment order leaves the payment dialog.
import { failureReason, type PaymentOrder } from './formats';

export type Phase = { kind: 'waiting' } | { kind: 'paid' } | { kind: 'failed'; reason: string };

/** The phase an order reply leads to, or null to keep waiting. */
export function phaseOf(order: PaymentOrder | null): Phase | null {
  if (order?.status === 'paid') return { kind: 'paid' };
  if (order?.status === 'failed' || order?.status === 'closed') return { kind: 'failed', reason: failureReason(order) };
  return null;
}
