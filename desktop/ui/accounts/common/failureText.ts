/** An error's message with a leading HTTP status number cut, or the fallback when nothing is left. */
export function failureText(error: unknown, fallback: string): string {
  const message = error instanceof Error ? error.message : typeof error === 'string' ? error : '';
  return message.replace(/^\s*\d{3}(?!\d)\s*/, '').trim() || fallback;
}
