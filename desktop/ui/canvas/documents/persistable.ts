/** A URL without its relay token: tokens never reach the device's records or a file. */
export function withoutRelayToken(text: string): string {
  if (!/[?&]mc=/.test(text)) return text;
  return text.replace(/([?&])mc=[^&#]*(&?)/g, (_whole, lead: string, tail: string) => (tail ? lead : ''));
}

function strip(value: unknown): unknown {
  if (typeof value === 'string') return withoutRelayToken(value);
  if (Array.isArray(value)) return value.map(strip);
  if (value && typeof value === 'object') {
    return Object.fromEntries(Object.entries(value).map(([key, inner]) => [key, strip(inner)]));
  }
  return value;
}

/** The form of a record that is written to the device, the cache, templates and archives. */
export const persistableRecord = <T>(record: T): T => strip(record) as T;
