// Which addresses from agent text may become link targets or image sources. Anything not allowed
// here falls to the renderer's own sanitiser, which blanks unsafe schemes.

export type UrlKey = 'href' | 'src';

/** Link kinds the renderer draws differently. */
export type LinkKind = 'external' | 'mailto' | 'topic' | 'app' | 'file' | 'anchor' | 'none';

const LINK_SCHEMES = ['http:', 'https:', 'mailto:', 'quillmar-topic:', 'file:', 'file-ref:'];
const IMAGE_SCHEMES = ['http:', 'https:', 'file:', 'file-ref:', 'blob:'];
const APP_PATH = /^\/app\/[^/?#]+\//;

function scheme(url: string): string {
  const match = /^([a-z][a-z0-9+.-]*):/i.exec(url.trim());
  return match ? `${match[1].toLowerCase()}:` : '';
}

/**
 * The allowed form of an address, or undefined to let the default sanitiser decide.
 * `file:` links stay so the link component can turn them into chips; they never become an href.
 */
export function allowedUrl(url: string, key: UrlKey): string | undefined {
  const found = scheme(url);
  if (key === 'src') {
    if (IMAGE_SCHEMES.includes(found)) return url;
    if (/^data:image\//i.test(url.trim())) return url;
    return undefined;
  }
  if (LINK_SCHEMES.includes(found)) return url;
  if (APP_PATH.test(url)) return url;
  return undefined;
}

export function linkKind(href: string | undefined): LinkKind {
  if (!href) return 'none';
  const found = scheme(href);
  if (found === 'http:' || found === 'https:') return 'external';
  if (found === 'mailto:') return 'mailto';
  if (found === 'quillmar-topic:') return 'topic';
  if (found === 'file:' || found === 'file-ref:') return 'file';
  if (APP_PATH.test(href)) return 'app';
  if (/^#[\w-]+$/.test(href)) return 'anchor';
  return 'none';
}

/** `file-ref:` is another spelling of `file:`. */
export function fileReferenceId(href: string): string {
  return href.replace(/^file(-ref)?:/i, '').trim();
}

export interface TopicLink {
  topicId: string;
  agentId: string;
}

/** `quillmar-topic:<topic>?agent=<agent>`; null when either part does not decode. */
export function readTopicLink(href: string): TopicLink | null {
  const body = href.replace(/^quillmar-topic:/i, '');
  const at = body.indexOf('?');
  try {
    const topicId = decodeURIComponent(at < 0 ? body : body.slice(0, at));
    const agentId = at < 0 ? '' : (new URLSearchParams(body.slice(at + 1)).get('agent') ?? '');
    return topicId ? { topicId, agentId } : null;
  } catch {
    return null;
  }
}

/** Whether a text mentions vnc at all, the gate of the remote-browser test below. */
export const mentionsVnc = (text: string) => text.includes('vnc');

/** The message view's own remote-browser test, for a link in a text that mentions vnc. */
export function isRemoteBrowserLink(href: string, textMentionsVnc: boolean): boolean {
  if (!textMentionsVnc) return false;
  let url: URL;
  try {
    url = new URL(href);
  } catch {
    return false;
  }
  if (url.protocol !== 'http:' && url.protocol !== 'https:') return false;
  return href.includes(':6081/') || (url.pathname.includes('/vnc') && url.pathname.endsWith('.html'));
}

/**
 * The market profile: text from the market and third parties may link to the web and mail only and
 * show web or inline images; no topic, app or file references.
 */
export function marketUrl(url: string, key: UrlKey): string {
  const found = scheme(url);
  if (key === 'src') return found === 'http:' || found === 'https:' || /^data:image\//i.test(url.trim()) ? url : '';
  return found === 'http:' || found === 'https:' || found === 'mailto:' ? url : '';
}

/** A homepage or repository address that may be opened. */
export const isWebAddress = (url: unknown): url is string => typeof url === 'string' && /^https?:\/\/\S+$/i.test(url.trim());
