// Request paths in usage events: ids and other per-user segments become ":id".

const PATH_LIMIT = 128;

function decoded(segment: string): string {
  try {
    return decodeURIComponent(segment);
  } catch {
    return segment;
  }
}

function isIdLike(segment: string): boolean {
  if (!segment) return false;
  return (
    /^\d+$/.test(segment) ||
    /^[0-9a-f]{8,}$/i.test(segment) ||
    /^[0-9a-f-]{36}$/i.test(segment) ||
    segment.length >= 24 ||
    /[^\x20-\x7e]/.test(decoded(segment))
  );
}

export function normalisePath(url: string, base = globalThis.location?.href ?? 'http://localhost/'): string {
  let pathname: string;
  try {
    pathname = new URL(url, base).pathname;
  } catch {
    pathname = url.replace(/[?#].*$/s, '');
  }
  return pathname
    .split('/')
    .map((segment) => (isIdLike(segment) ? ':id' : segment))
    .join('/')
    .slice(0, PATH_LIMIT);
}
