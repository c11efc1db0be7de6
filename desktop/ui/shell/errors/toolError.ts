import { NODE_PATH_PARAGRAPH, paragraphs } from './texts';

const CJK = /[\u4e00-\u9fff]/;

/** The balanced {...} starting at `start`, or null. Quotes are respected. */
function balancedObject(text: string, start: number): string | null {
  let depth = 0;
  let inString = false;
  for (let i = start; i < text.length; i++) {
    const c = text[i];
    if (inString) {
      if (c === '\\') i++;
      else if (c === '"') inString = false;
    } else if (c === '"') inString = true;
    else if (c === '{') depth++;
    else if (c === '}' && --depth === 0) return text.slice(start, i + 1);
  }
  return null;
}

const nonBlank = (value: unknown): value is string => typeof value === 'string' && value.trim() !== '';

function messageFromBody(rest: string): string | undefined {
  const at = /body\s*[:：]\s*(?=\{)/i.exec(rest);
  if (!at) return undefined;
  const start = at.index + at[0].length;
  const objectText = balancedObject(rest, start) ?? rest.slice(start);
  try {
    const body = JSON.parse(objectText) as Record<string, unknown>;
    for (const key of ['msg', 'message', 'error']) if (nonBlank(body?.[key])) return body[key] as string;
    return undefined;
  } catch {
    const quoted = /"(msg|message|error)"\s*:\s*"((?:[^"\\]|\\.)*)"/.exec(objectText);
    if (!quoted) return undefined;
    try {
      return JSON.parse(`"${quoted[2]}"`) as string;
    } catch {
      return quoted[2];
    }
  }
}

function messageFromTail(rest: string): string | undefined {
  const match = /message\s*[:：]([\s\S]*)$/i.exec(rest);
  if (!match) return undefined;
  return match[1].replace(/\s*[（(]?\s*request id\s*[:：][\s\S]*$/i, '');
}

/** Keeps only the Chinese part when it is followed by ";"/"；" and a Latin-only remark. */
function keepChinesePart(message: string): string {
  for (let i = 0; i < message.length; i++) {
    if (message[i] !== ';' && message[i] !== '；') continue;
    const before = message.slice(0, i);
    const after = message.slice(i + 1).trim();
    if (CJK.test(before) && /^[A-Za-z]/.test(after) && !CJK.test(after)) return before;
  }
  return message;
}

/** The provider's own message out of a tool error dump, or undefined. */
export function extractToolError(text: string | null | undefined): string | undefined {
  if (!text) return undefined;
  const parts = paragraphs(text);
  const hadNodePath = parts.some((part) => NODE_PATH_PARAGRAPH.test(part));
  const rest = parts
    .filter((part) => !NODE_PATH_PARAGRAPH.test(part))
    .join('\n\n')
    .trim();
  const looksLikeDump =
    hadNodePath ||
    /body\s*[:：]\s*\{/i.test(rest) ||
    /^\[[^\]\s]*Error\]/.test(rest) ||
    /status code\s*[:：]/i.test(rest);
  if (!looksLikeDump) return undefined;
  let message = messageFromBody(rest) ?? messageFromTail(rest);
  if (message === undefined) return undefined;
  message = message.replace(/\s*[（(]status\s*=\s*\d+[)）]\s*$/, '');
  message = keepChinesePart(message).trim();
  return message || undefined;
}

const WARNING_SIGN = '⚠️';

/** As extractToolError for a text that may begin with "⚠️"; the sign is kept; nothing found gives the input. */
export function extractToolErrorKeepingWarning(text: string): string {
  const trimmed = text.trimStart();
  if (trimmed.startsWith(WARNING_SIGN)) {
    const found = extractToolError(trimmed.slice(WARNING_SIGN.length));
    return found ? `${WARNING_SIGN} ${found}` : text;
  }
  return extractToolError(text) ?? text;
}
