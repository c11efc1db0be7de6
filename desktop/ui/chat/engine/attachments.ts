// The stored (sent) form of an attachment reference.
import type { AttachmentRef } from './types';

const SENT_FIELDS = ['id', 'source', 'kind', 'name', 'mime', 'size', 'file_id', 'context_id'] as const;
export const PREVIEW_TEXT_LIMIT = 30000;

/** Removes the hub token from a request URL: it never travels in a stored record. */
export function withoutHubToken(url: string): string {
  const [head, hash = ''] = url.split('#', 2);
  const q = head.indexOf('?');
  if (q < 0) return url;
  const kept = head
    .slice(q + 1)
    .split('&')
    .filter((pair) => pair !== '' && pair.split('=', 1)[0] !== 'mc');
  return head.slice(0, q) + (kept.length ? `?${kept.join('&')}` : '') + (url.includes('#') ? `#${hash}` : '');
}

/** The form the device stores and the pending store keeps: never the data URL. */
export function sentAttachment(ref: AttachmentRef): AttachmentRef {
  const out: AttachmentRef = {};
  for (const key of SENT_FIELDS) if (ref[key] !== undefined && ref[key] !== '') out[key] = ref[key] as never;
  if (!ref.file_id && typeof ref.request_url === 'string' && ref.request_url) out.request_url = withoutHubToken(ref.request_url);
  if (ref.kind === 'file' && typeof ref.preview_text === 'string' && ref.preview_text)
    out.preview_text = ref.preview_text.slice(0, PREVIEW_TEXT_LIMIT);
  return out;
}
