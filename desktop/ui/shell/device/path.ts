// Every outside id placed into a request path is percent-encoded here, one segment at a time,
// so an id such as "../x" or "a/b?c" can never change which resource is addressed.

type Segment = string | number;

/** Template tag: literal parts stay as written, each interpolated value is one encoded segment. */
export function path(strings: TemplateStringsArray, ...values: Segment[]): string {
  let out = strings[0];
  values.forEach((value, i) => {
    out += encodeURIComponent(String(value)) + strings[i + 1];
  });
  return out;
}

type QueryValue = string | number | boolean | null | undefined;

/** Query text from an object: undefined, null and "" are left out; nothing left gives "". */
export function queryText(params: Record<string, QueryValue>): string {
  const search = new URLSearchParams();
  for (const [key, value] of Object.entries(params)) {
    if (value === undefined || value === null || value === '') continue;
    search.append(key, String(value));
  }
  const text = search.toString();
  return text ? `?${text}` : '';
}
