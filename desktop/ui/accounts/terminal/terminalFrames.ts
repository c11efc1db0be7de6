export interface StatusFrame {
  type: string;
}

/** A text frame is a status message only when it is a JSON object with a string `type`; anything else is output. */
export function readStatusFrame(text: string): StatusFrame | null {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return null;
  return typeof (value as { type?: unknown }).type === 'string' ? (value as StatusFrame) : null;
}

export const authFrame = (password: string) => JSON.stringify({ type: 'auth', password });
export const resizeFrame = (cols: number, rows: number) => JSON.stringify({ type: 'resize', cols, rows });
