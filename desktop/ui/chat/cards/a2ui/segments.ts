/** Segment counts: total rounded into 1–30 (1 when absent), done rounded into 0–total. */
export function segments(total: unknown, done: unknown): { total: number; done: number } {
  const whole = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? Math.round(value) : null);
  const count = Math.min(30, Math.max(1, whole(total) ?? 1));
  return { total: count, done: Math.min(count, Math.max(0, whole(done) ?? 0)) };
}
