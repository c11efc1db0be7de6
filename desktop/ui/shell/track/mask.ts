// Usage events must never carry credentials or personal numbers: every text is masked, then cut.

export const TEXT_LIMIT = 128;
const STACK_LINES = 5;

const RULES: [RegExp, string][] = [
  [/Bearer\s+[^\s"',;]+/gi, 'Bearer ***'],
  [/\b(token|password|passwd|secret|api_key|mc)=[^&\s"'#]*/gi, '$1=***'],
  // provider keys of the secret-key and access-key forms
  [/\b(?:sk|ak)-[A-Za-z0-9_-]{8,}/gi, '***'],
  // JSON Web Tokens: a JSON header, or three long base64url parts
  [/\beyJ[A-Za-z0-9_-]*\.[A-Za-z0-9_-]+\.[A-Za-z0-9_-]+/g, '***'],
  [/\b[A-Za-z0-9_-]{10,}\.[A-Za-z0-9_-]{10,}\.[A-Za-z0-9_-]{10,}\b/g, '***'],
  // mainland mobile numbers
  [/(?<!\d)1[3-9]\d{9}(?!\d)/g, '***'],
];

export function maskText(text: string): string {
  let masked = text;
  for (const [pattern, replacement] of RULES) masked = masked.replace(pattern, replacement);
  return masked.slice(0, TEXT_LIMIT);
}

/** The first lines of a stack, which is all a report needs. */
export function shortStack(stack: string | undefined): string {
  return (stack ?? '').split('\n').slice(0, STACK_LINES).join('\n');
}

/** A resource address without its query or fragment, which may hold credentials. */
export function withoutQuery(url: string): string {
  return url.replace(/[?#].*$/s, '');
}
