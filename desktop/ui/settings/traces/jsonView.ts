// Reading recorded content: JSON texts (with JSON strings nested inside), raw HTTP messages split
// into head and body, and event-stream bodies pretty-printed line by line.

export const MAX_NESTED_DEPTH = 6;

const looksLikeJson = (text: string) => /^\s*[[{]/.test(text);

function parseText(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

function expandNested(value: unknown, depth: number): unknown {
  if (typeof value === 'string') {
    if (depth >= MAX_NESTED_DEPTH || !looksLikeJson(value)) return value;
    const parsed = parseText(value);
    return parsed === undefined ? value : expandNested(parsed, depth + 1);
  }
  if (Array.isArray(value)) return value.map((v) => expandNested(v, depth));
  if (value && typeof value === 'object') {
    return Object.fromEntries(Object.entries(value).map(([k, v]) => [k, expandNested(v, depth)]));
  }
  return value;
}

/** A content value as JSON (nested JSON strings parsed up to six levels), or undefined when it is not JSON. */
export function parseContent(value: unknown): unknown {
  if (typeof value !== 'string') return value === undefined ? undefined : expandNested(value, 0);
  if (!looksLikeJson(value)) return undefined;
  const parsed = parseText(value);
  return parsed === undefined ? undefined : expandNested(parsed, 1);
}

export const pretty = (value: unknown) => JSON.stringify(value, null, 2);

/** A value as text: strings as they are, anything else as JSON. */
export const plainText = (value: unknown) => (typeof value === 'string' ? value : (pretty(value) ?? String(value)));

/** Head and body of a raw HTTP message; the head ends at the first blank line. */
export function splitRaw(raw: string): { head: string; body: string } {
  const match = /\r?\n\r?\n/.exec(raw);
  if (!match) return { head: raw, body: '' };
  return { head: raw.slice(0, match.index), body: raw.slice(match.index + match[0].length) };
}

const isEventStream = (head: string, body: string) => /content-type:\s*text\/event-stream/i.test(head) || /^data:/m.test(body);

/** Each `data:` line's JSON pretty-printed; other lines kept. */
export function prettyEventStream(body: string): string {
  return body
    .split(/\r?\n/)
    .map((line) => {
      const match = /^data:\s?(.*)$/.exec(line);
      if (!match || !looksLikeJson(match[1])) return line;
      const parsed = parseText(match[1]);
      return parsed === undefined ? line : `data: ${pretty(parsed)}`;
    })
    .join('\n');
}

/** A raw message with its body pretty-printed where it is JSON or an event stream. */
export function prettyRaw(raw: string): string {
  const { head, body } = splitRaw(raw);
  if (!body) return raw;
  if (isEventStream(head, body)) return `${head}\n\n${prettyEventStream(body)}`;
  const parsed = looksLikeJson(body) ? parseText(body) : undefined;
  return parsed === undefined ? raw : `${head}\n\n${pretty(parsed)}`;
}

/** The JSON body of a raw message, or undefined. */
export function rawJsonBody(raw: unknown): unknown {
  if (typeof raw !== 'string') return undefined;
  const { body } = splitRaw(raw);
  return body && looksLikeJson(body) ? parseContent(body) : undefined;
}
