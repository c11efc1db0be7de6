// Two links are the same link when their fingerprints match. Resource members that only say where
// a link's messages are kept or shown do not make a different link.

const IGNORED_RESOURCE_KEYS = ['channel', 'media_library', 'lib_id', 'grant_id', 'channel_root_id', 'platform'];

function canonical(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(canonical);
  if (value === null || typeof value !== 'object') return value;
  const out: Record<string, unknown> = {};
  for (const key of Object.keys(value).sort()) {
    const member = (value as Record<string, unknown>)[key];
    if (member !== undefined) out[key] = canonical(member);
  }
  return out;
}

const text = (value: unknown) => (typeof value === 'string' ? value : String(value ?? ''));

function compareGrants(a: Record<string, unknown>, b: Record<string, unknown>): number {
  for (const key of ['source', 'target', 'message_type']) {
    const x = text(a[key]);
    const y = text(b[key]);
    if (x !== y) return x < y ? -1 : 1;
  }
  return 0;
}

export function linkFingerprint(link: Record<string, unknown>): string {
  const resource = { ...((link.resource as Record<string, unknown> | undefined) ?? {}) };
  for (const key of IGNORED_RESOURCE_KEYS) delete resource[key];
  const participants = Array.isArray(link.participants) ? [...link.participants].map(text).sort() : [];
  const grants = Array.isArray(link.grants) ? [...(link.grants as Record<string, unknown>[])].sort(compareGrants) : [];
  return JSON.stringify(
    canonical({
      template: link.template,
      resource_type: link.resource_type,
      resource,
      participants,
      grants,
    }),
  );
}
