// Durations and byte sizes as the viewer writes them; both truncate.

export function durationText(ms: unknown): string {
  const n = typeof ms === 'number' && Number.isFinite(ms) ? Math.max(0, ms) : 0;
  if (n < 1000) return `${Math.trunc(n)}ms`;
  if (n < 10_000) return `${(Math.trunc(n / 10) / 100).toFixed(2)}s`;
  if (n < 60_000) return `${(Math.trunc(n / 100) / 10).toFixed(1)}s`;
  const seconds = Math.trunc(n / 1000);
  return `${Math.trunc(seconds / 60)}m${seconds % 60}s`;
}

const UNITS = ['B', 'KB', 'MB', 'GB'];

export function sizeText(bytes: unknown): string {
  let n = typeof bytes === 'number' && Number.isFinite(bytes) ? Math.max(0, bytes) : 0;
  let unit = 0;
  while (n >= 1024 && unit < UNITS.length - 1) {
    n /= 1024;
    unit += 1;
  }
  const text = unit === 0 || n >= 10 ? String(Math.trunc(n)) : (Math.trunc(n * 10) / 10).toFixed(1);
  return `${text} ${UNITS[unit]}`;
}
