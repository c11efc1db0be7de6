import { findGenerationErrorRule } from './generationRules';
import { BALANCE_TEXT, DEFAULT_FALLBACK_TEXT, SPECIALIST_TEXT, isBalanceError } from './texts';
import { extractToolError } from './toolError';

export interface MapErrorOptions {
  fallback?: string;
  fallbackOnEmpty?: boolean;
}

const EDGE = /^[\s:："'“”‘’]+|[\s:："'“”‘’]+$/g;
const SERVER_PREFIX = /^Server端响应报错[\s:："'“”‘’]*/i;
const STATUS_PREFIX = /^\d{3}(?!\d)\s*[:：-]?/;
// What engines say when a request never got an answer: nothing a user can act on.
const NETWORK_FAILURE = /^(load failed|failed to fetch|networkerror when attempting to fetch resource\.?|the network connection was lost\.?|network request failed)$/i;

function specialistText(text: string): string | undefined {
  try {
    const parsed = JSON.parse(text) as { code?: unknown; error?: unknown };
    if (parsed?.code !== 'builtin_agent_activation_required') return undefined;
    return typeof parsed.error === 'string' && parsed.error.trim() ? parsed.error.trim() : SPECIALIST_TEXT;
  } catch {
    return undefined;
  }
}

/** The sentence the user sees for an error text, or undefined. */
export function mapErrorText(input: string | null | undefined, options: MapErrorOptions = {}): string | undefined {
  if (input === null || input === undefined) return undefined;
  const fallback = options.fallback ?? DEFAULT_FALLBACK_TEXT;
  const text = input.trim();
  if (!text) return options.fallbackOnEmpty ? fallback : undefined;
  if (NETWORK_FAILURE.test(text)) return fallback;
  if (isBalanceError(text)) return BALANCE_TEXT;
  const rule = findGenerationErrorRule(text);
  if (rule) return rule.message;
  const extracted = extractToolError(text);
  if (extracted) return extracted;
  const specialist = specialistText(text);
  if (specialist) return specialist;

  let rest = text.replace(SERVER_PREFIX, '');
  let removed = rest !== text;
  const withoutStatus = rest.replace(STATUS_PREFIX, '');
  removed ||= withoutStatus !== rest;
  rest = withoutStatus;
  if (!removed) return input;
  const result = rest.replace(EDGE, '');
  if (result) return result;
  return options.fallbackOnEmpty ? fallback : undefined;
}
