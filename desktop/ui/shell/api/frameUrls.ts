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

/** Links to a remote-browser page are rewritten to go through the device's `/novnc/<port>/` path. */
export function rewriteRemoteBrowserUrl(url: string): string {
  const base = connection.getBase();
  const parsed = parse(url);
  if (!base || !parsed || !isRemoteBrowserPage(parsed)) return url;
  if (url.startsWith(`${base}/novnc/`)) {
    if (!parsed.searchParams.has('qmv')) parsed.searchParams.set('qmv', UI_VERSION);
    return parsed.toString();
  }
  const port = parsed.port || DEFAULT_VNC_PORT;
  const page = parsed.pathname.replace(/^\/+/, '').replace(/^novnc\//, '') || 'vnc.html';
  const query = new URLSearchParams(parsed.search);
  const token = relayToken();
  if (token) query.set('mc', token);
  const basePath = (parse(base)?.pathname ?? '').replace(/\/+$/, '');
  const socketPath = `${basePath}/novnc/${port}/websockify${token ? `?mc=${encodeURIComponent(token)}` : ''}`;
  query.set('path', socketPath.replace(/^\/+/, ''));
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
