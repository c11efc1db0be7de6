const PLAN_PATH = '/api/plan/v3';
const VERSIONED_ENDINGS = ['/v1', '/api/v3', PLAN_PATH];

function cutAfterPlanPath(base: string): string {
  const at = base.indexOf(PLAN_PATH);
  if (at < 0) return base;
  const next = base.charAt(at + PLAN_PATH.length);
  if (next !== '' && next !== '/' && next !== '?' && next !== '#') return base;
  return base.slice(0, at + PLAN_PATH.length);
}

/** Full address of `path` on an OpenAI- or Ark-format channel. */
export function channelUrl(baseUrl: string, path: string): string {
  const base = cutAfterPlanPath(baseUrl.trim().replace(/\/+$/, ''));
  const lower = base.toLowerCase();
  const versioned = VERSIONED_ENDINGS.some((ending) => lower.endsWith(ending));
  return versioned ? `${base}${path}` : `${base}/v1${path}`;
}

export function geminiBase(baseUrl: string): string {
  const base = baseUrl.trim().replace(/\/+$/, '');
  const lower = base.toLowerCase();
  return lower.endsWith('/v1') || lower.endsWith('/v1beta') ? base : `${base}/v1beta`;
}

/** Address of a model method such as `generateContent` on a Gemini-format channel. */
export function geminiMethodUrl(baseUrl: string, model: string, method: string): string {
  const name = encodeURIComponent(model.replace(/^models\//, ''));
  return `${geminiBase(baseUrl)}/models/${name}:${method}`;
}
