// The device gateway's balance numbers as quota.

export const QUOTA_FACTOR = 500_000;

export function quotaText(value: unknown): string {
  if (typeof value !== 'number' || !Number.isFinite(value)) return '—';
  return Math.round(value * QUOTA_FACTOR).toLocaleString();
}

/** The Home service bills this account when its credit summary says so. */
export const billedByHome = (summary: unknown) => (summary as { billing_backend?: unknown } | null)?.billing_backend === 'home';
