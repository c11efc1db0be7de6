import { connection } from '../session/connection';
import { getHubToken } from '../session/tokens';

export const UI_VERSION = '2.2.2';
const DEFAULT_VNC_PORT = '6081';

function parse(url: string): URL | null {
  try {
    return new URL(url);
  } catch {
    return null;
  }
}

/** The hub token for frame addresses, only where the base is a relay URL. */
function relayToken(): string {
  return connection.isWiderRelay() ? getHubToken() : '';
}

function isRemoteBrowserPage(url: URL): boolean {
  const port = Number(url.port);
  if (url.port && port >= 6000 && port <= 6199) return true;
  if (/vnc[A-Za-z0-9-]*\.html$/.test(url.pathname)) return true;
  return /\/novnc\/\d+\//.test(url.pathname);
}

function socketPath(base: string, port: string, token: string): string {
  const basePath = (parse(base)?.pathname ?? '').replace(/\/+$/, '');
  const path = `${basePath}/novnc/${port}/websockify${token ? `?mc=${encodeURIComponent(token)}` : ''}`;
  return path.replace(/^\/+/, '');
}

/** The websockify path with the hub token set, or with it removed when `token` is empty. */
function withSocketToken(path: string, token: string): string {
  const at = path.indexOf('?');
  const query = new URLSearchParams(at < 0 ? '' : path.slice(at + 1));
  if (token) query.set('mc', token);
  else query.delete('mc');
  const text = query.toString();
  return `${at < 0 ? path : path.slice(0, at)}${text ? `?${text}` : ''}`;
}

function retokenUnderBase(parsed: URL, base: string, token: string): string {
  const query = parsed.searchParams;
  if (token) query.set('mc', token);
  else query.delete('mc');
  const path = query.get('path');
  const port = /\/novnc\/(\d+)\//.exec(parsed.pathname)?.[1];
  if (path !== null) query.set('path', withSocketToken(path, token));
  else if (token && port) query.set('path', socketPath(base, port, token));
  if (!query.has('qmv')) query.set('qmv', UI_VERSION);
  return parsed.toString();
}

/**
 * Links to a remote-browser page are rewritten to go through the device's `/novnc/<port>/` path.
 * In relay mode the page and its websocket need the hub token; `withToken` false gives the same
 * address without it, for results handed to framed apps.
 */
export function rewriteRemoteBrowserUrl(url: string, withToken = true): string {
  const parsed = parse(url);
  if (!parsed || !isRemoteBrowserPage(parsed)) return url;
  return remoteBrowserForm(url, withToken);
}

/** The remote-browser address of a link the caller has already recognised by its own test. */
export function remoteBrowserForm(url: string, withToken = true): string {
  const base = connection.getBase();
  const parsed = parse(url);
  if (!base || !parsed) return url;
  const token = withToken ? relayToken() : '';
  if (url.startsWith(`${base}/novnc/`)) {
    const hasToken = parsed.searchParams.has('mc') || (parsed.searchParams.get('path') ?? '').includes('mc=');
    if (!token && !hasToken) {
      if (!parsed.searchParams.has('qmv')) parsed.searchParams.set('qmv', UI_VERSION);
      return parsed.toString();
    }
    return retokenUnderBase(parsed, base, token);
  }
  const port = parsed.port || DEFAULT_VNC_PORT;
  const page = parsed.pathname.replace(/^\/+/, '').replace(/^novnc\//, '') || 'vnc.html';
  const query = new URLSearchParams(parsed.search);
  if (token) query.set('mc', token);
  else query.delete('mc');
  query.set('path', socketPath(base, port, token));
  if (!query.has('autoconnect')) query.set('autoconnect', 'true');
  if (!query.has('resize')) query.set('resize', 'remote');
  query.set('qmv', UI_VERSION);
  return `${base}/novnc/${port}/${page}?${query.toString()}`;
}

/** Sandbox previews are served by the device under `/sandbox/`. */
export function rewriteSandboxUrl(url: string): string {
  const base = connection.getBase();
  const parsed = url ? parse(url) : null;
  if (!base || !parsed) return url;
  const at = parsed.pathname.indexOf('/sandbox/');
  if (at < 0 || parsed.pathname.length <= at + '/sandbox/'.length) return url;
  const query = new URLSearchParams(parsed.search);
  const token = relayToken();
  if (token) query.set('mc', token);
  const text = query.toString();
  return `${base}${parsed.pathname.slice(at)}${text ? `?${text}` : ''}`;
}
