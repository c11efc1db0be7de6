const SPEED_MIN = 0.25;
const SPEED_MAX = 4;

/**
 * A typed speed as written: within 0.25–4 on steps of 0.05; empty clears it (back to the inherited
 * speed); text that is not a number is refused (null), so the stored speed stays.
 */
export function typedSpeed(text: string): string | null {
  const trimmed = text.trim();
  if (trimmed === '') return '';
  const number = Number(trimmed);
  if (!Number.isFinite(number)) return null;
  const stepped = Math.round(Math.min(SPEED_MAX, Math.max(SPEED_MIN, number)) * 20) / 20;
  return String(Number(stepped.toFixed(2)));
}
